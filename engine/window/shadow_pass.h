#pragma once
// Private: draws blob shadows, soft dark ovals laid on the ground, over what is already drawn:
// depth-tested against it (an object in front hides the shadow behind it), writing no depth.
#include <span>

#include <glm/glm.hpp>

#include "engine/render/blob_shadow.h"

namespace eng::window {

class ShadowPass {
  public:
    /// Compiles the program and makes the unit quad; throws `Error` on failure.
    ShadowPass();
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    /// Draws `shadows` seen through `view_projection` in `colour` (its darkest tone).
    void draw(std::span<const render::ShadowDraw> shadows, const glm::mat4& view_projection,
              glm::vec3 colour);

  private:
    unsigned int program_ = 0;
    unsigned int vertex_array_ = 0;
    unsigned int vertex_buffer_ = 0;
    int view_projection_ = -1;
    int centre_ = -1;
    int axis_x_ = -1;
    int axis_z_ = -1;
    int opacity_ = -1;
    int softness_ = -1;
    int colour_ = -1;
};

}  // namespace eng::window
