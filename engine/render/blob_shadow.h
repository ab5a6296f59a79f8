#pragma once
/// A soft, dark oval on the ground under its object: the cheap shadow that grounds characters
/// and props. Its size follows the footprint of the first renderer on the object or its children
/// (turned with it, so a long body casts a long oval), unless `size` is given; it fades and
/// shrinks as the object rises above `ground_height`.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace eng::render {

/// One shadow as the renderer draws it: an oval in the plane y = centre.y spanned by two
/// half-axes in XZ, dark at its middle and fading to nothing at its rim.
struct ShadowDraw {
    glm::vec3 centre{0.0f};
    glm::vec2 axis_x{0.5f, 0.0f};
    glm::vec2 axis_z{0.0f, 0.5f};
    /// Darkness at the middle, 0..1.
    float opacity = 0.35f;
    /// The outer fraction of the radius over which it fades out, 0..1.
    float softness = 0.6f;
};

class BlobShadow : public Component {
  public:
    /// Half-axes of the oval along the object's X and Z ("size"); 0 means the renderer's footprint.
    glm::vec2 size{0.0f};
    /// Footprint multiplier (a shadow a little wider than the object reads better).
    float scale = 1.15f;
    float opacity = 0.45f;
    float softness = 0.65f;
    /// World height of the surface the shadow falls on ("groundHeight").
    float ground_height = 0.0f;
    /// Height above the ground at which the shadow has faded away ("fadeHeight").
    float fade_height = 2.5f;

    /// The shadow to draw now; false when there is none (faded out, or no size).
    bool shadow(ShadowDraw& out) const;
};

}  // namespace eng::render
