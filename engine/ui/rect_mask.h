#pragma once
/// Clips everything below its object to its rectangle: graphics are drawn only inside it and the
/// pointer hits them only there (a scroll view's viewport). Masks below masks clip to the
/// intersection. The clipping is done in screen space, on the screen-aligned box around the
/// rectangle.
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace eng::render {
class Camera;
}

namespace eng::ui {

class RectMask : public Component {};

/// A screen rectangle (min and max corners, pixels).
struct ScreenBox {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
};

/// The screen area the masks above `object` leave it (nothing when no active mask is above it);
/// `camera` is its canvas's camera (null for overlays). A mask seen edge-on or behind the camera
/// leaves an empty box.
std::optional<ScreenBox> mask_clip(const SceneObject& object, const render::Camera* camera);

}  // namespace eng::ui
