#pragma once
/// Draws lit, flat-coloured primitive shapes into a window's frame target: one directional light
/// plus ambient light, per-object colour, depth-tested, back faces culled.
#include <array>
#include <memory>

#include <glm/glm.hpp>

#include "engine/window/camera_math.h"
#include "engine/window/shape.h"

namespace eng::window {

class Window;

/// The light of a frame.
struct Lighting {
    /// Direction the light travels (need not be normalised).
    glm::vec3 direction = glm::vec3(0.3f, -1.0f, 0.45f);
    /// Colour and strength of the directional light.
    glm::vec3 colour{0.75f};
    /// Light reaching every surface regardless of its direction.
    glm::vec3 ambient{0.35f};
};

/// The colour the shader gives a surface of base colour `rgb` with unit outward `normal`:
/// rgb × (ambient + colour × max(0, normal · −direction)), each channel clamped to [0, 1].
glm::vec3 lit_colour(const Lighting& lighting, glm::vec3 normal, glm::vec3 rgb);

/// The shape renderer of one window. Frames go: `begin_frame`, any number of `draw`, `end_frame`;
/// the overlay may then draw on top before `Window::present`. Calls out of this order throw
/// `Error`. Colours are linear RGBA in [0, 1]; alpha < 1 blends in draw order (no sorting).
class Renderer {
public:
    /// Compiles the shader and uploads the meshes of every shape; throws `Error` on failure.
    explicit Renderer(Window& window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The light used by the following frames.
    void set_lighting(const Lighting& lighting) { lighting_ = lighting; }
    const Lighting& lighting() const { return lighting_; }

    /// Starts a frame at the window's drawable size: clears colour and depth and fixes the camera
    /// for every draw of the frame.
    void begin_frame(glm::vec4 clear_colour, const Camera& camera);

    /// Draws the unit `shape` transformed by `model` (local → world) in colour `rgba`.
    void draw(Shape shape, const glm::mat4& model, glm::vec4 rgba);

    /// Ends the frame; the frame target stays bound for the overlay.
    void end_frame();

    /// True between `begin_frame` and `end_frame`.
    bool in_frame() const { return in_frame_; }

    /// The camera and viewport of the current (or last) frame.
    const Camera& camera() const { return camera_; }
    Viewport viewport() const { return viewport_; }

private:
    struct Gpu;
    Window& window_;
    std::unique_ptr<Gpu> gpu_;
    Lighting lighting_;
    Camera camera_;
    Viewport viewport_;
    bool in_frame_ = false;
};

/// A model matrix from a position, a rotation and a size (scale along the local axes).
glm::mat4 model_matrix(glm::vec3 position, glm::quat rotation, glm::vec3 size);

}  // namespace eng::window
