#pragma once
/// Immediate-mode 2D drawing over the rendered scene (filled rectangles, fill-amount images, text
/// labels, labels at world points) and the home of debug widgets. Positions and sizes are in
/// drawable pixels with the origin at the bottom-left corner; colours are RGBA in [0, 1].
/// The overlay only draws: the UI layer does its own hit-testing, but it asks `wants_pointer()`
/// before taking a pointer event, since debug widgets get the pointer first.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/window/camera_math.h"

namespace eng::window {

class Window;

/// A screen rectangle: bottom-left corner and size, in pixels.
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
};

/// Horizontal placement of a text label relative to its anchor point.
enum class TextAlign : std::uint8_t { left, centre, right };

/// How to set up an overlay.
struct OverlaySettings {
    /// A TrueType font; empty: the built-in bitmap font.
    std::filesystem::path font_file;
    /// Pixel height the font is rasterised at (labels of other sizes are scaled from it).
    float font_pixels = 24.0f;
};

/// The overlay of one window (one per process). Per frame: `begin_frame`, drawing calls,
/// `end_frame` (renders into the frame target, over whatever the renderer drew). Drawing outside
/// a frame throws `Error`. Things are drawn in call order, under any debug window.
class Overlay {
public:
    /// Sets up the UI library on the window and starts feeding it the window's events. Throws
    /// `Error` for an unreadable or invalid font file or when an overlay already exists.
    explicit Overlay(Window& window, const OverlaySettings& settings = {});
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    /// Starts a frame (reads the pointer, time and drawable size).
    void begin_frame();

    /// A filled rectangle.
    void fill_rect(const ScreenRect& rect, glm::vec4 rgba);

    /// An image drawn as a coloured rectangle filled from the left to `fill_amount` (clamped to
    /// [0, 1]) of its width.
    void image(const ScreenRect& rect, glm::vec4 rgba, float fill_amount = 1.0f);

    /// A text label of pixel height `size`, vertically centred on `anchor`.
    void text(glm::vec2 anchor, std::string_view text, glm::vec4 rgba, float size,
              TextAlign align = TextAlign::centre);

    /// A label at the screen projection of a world point; returns false (drawing nothing) when the
    /// point is behind the camera.
    bool world_text(const Camera& camera, glm::vec3 world, std::string_view text, glm::vec4 rgba,
                    float size, TextAlign align = TextAlign::centre);

    /// The pixel size `text` takes at height `size`.
    glm::vec2 text_size(std::string_view text, float size) const;

    /// Renders the frame's drawing into the window's frame target.
    void end_frame();

    /// True while a debug widget is under or holding the pointer: the game should ignore pointer
    /// events then.
    bool wants_pointer() const;
    /// True while a debug widget takes keyboard input.
    bool wants_keyboard() const;

    /// True between `begin_frame` and `end_frame`.
    bool in_frame() const { return in_frame_; }

private:
    void require_frame(std::string_view what) const;
    glm::vec2 to_ui(glm::vec2 pixels) const;

    Window& window_;
    glm::vec2 pixel_scale_{1.0f};
    float drawable_height_ = 0.0f;
    bool in_frame_ = false;
};

}  // namespace eng::window
