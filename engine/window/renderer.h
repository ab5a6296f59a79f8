#pragma once
/// Draws lit meshes into a window's frame target: one directional light plus an ambient term
/// from ground to sky (`render::Lighting`), one colour per mesh part, blend shapes 0 and 1,
/// depth-tested, back faces culled; and blob shadows laid on the ground over them.
#include <memory>
#include <span>

#include <glm/glm.hpp>

#include "engine/render/blob_shadow.h"
#include "engine/render/lighting.h"
#include "engine/window/camera_math.h"
#include "engine/window/shape.h"

namespace eng::window {

class Window;

/// The light of a frame (see engine/render/lighting.h for the shading rule, `lit_colour`).
using Lighting = render::Lighting;
using render::lit_colour;

/// The renderer of one window. Frames go: `begin_frame`, any number of `draw` / `draw_mesh` /
/// `draw_shadows`, `end_frame`; the overlay may then draw on top before `Window::present`. Calls
/// out of this order throw `Error`. Colours are linear RGBA in [0, 1]; alpha < 1 blends in draw
/// order (no sorting). A mesh is uploaded the first time it is drawn and kept.
class Renderer {
  public:
    /// Compiles the shaders; throws `Error` on failure.
    explicit Renderer(Window& window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The light used by the following frames.
    void set_lighting(const Lighting& lighting) { lighting_ = lighting; }
    const Lighting& lighting() const { return lighting_; }
    /// The darkest tone of blob shadows.
    void set_shadow_colour(glm::vec3 colour) { shadow_colour_ = colour; }

    /// Starts a frame at the window's drawable size: clears colour and depth and fixes the camera
    /// for every draw of the frame.
    void begin_frame(glm::vec4 clear_colour, const Camera& camera);

    /// Draws the unit `shape` transformed by `model` (local → world) in colour `rgba`.
    void draw(Shape shape, const glm::mat4& model, glm::vec4 rgba);
    /// Draws `mesh` transformed by `model`, part i in `part_colours[i]` (parts beyond the span in
    /// their own colour), blended towards its blend shapes 0 and 1 by `blend` (0..1).
    void draw_mesh(const mesh::Mesh& mesh, const glm::mat4& model, std::span<const glm::vec4> part_colours,
                   glm::vec2 blend = glm::vec2(0.0f));
    /// Lays blob shadows on what is drawn so far (draw them after the opaque meshes).
    void draw_shadows(std::span<const render::ShadowDraw> shadows);

    /// Ends the frame; the frame target stays bound for the overlay.
    void end_frame();

    /// True between `begin_frame` and `end_frame`.
    bool in_frame() const { return in_frame_; }

    /// The camera and viewport of the current (or last) frame.
    const Camera& camera() const { return camera_; }
    Viewport viewport() const { return viewport_; }
    /// How many meshes have been uploaded.
    std::size_t uploaded_meshes() const;

  private:
    struct Gpu;
    void require_frame(const char* call) const;
    Window& window_;
    std::unique_ptr<Gpu> gpu_;
    Lighting lighting_;
    glm::vec3 shadow_colour_{0.06f, 0.08f, 0.12f};
    Camera camera_;
    Viewport viewport_;
    glm::mat4 view_projection_{1.0f};
    bool in_frame_ = false;
};

/// A model matrix from a position, a rotation and a size (scale along the local axes).
glm::mat4 model_matrix(glm::vec3 position, glm::quat rotation, glm::vec3 size);

}  // namespace eng::window
