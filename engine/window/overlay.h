#pragma once
/// Immediate-mode 2D drawing over the rendered scene — images (plain or a built-in sprite, filled
/// horizontally, vertically or radially, rotated, clipped), texts in the UI fonts, lines — and the
/// home of debug widgets. Positions and sizes are in drawable pixels with the origin at the
/// bottom-left corner; colours are straight RGBA in [0, 1]. Things are drawn in call order, under
/// any debug window.
///
/// Texts are laid out by engine/text with the faces of `text::fonts()` and drawn from glyphs
/// rasterised at the pixel size drawn (cached in a texture atlas), so they are crisp at every
/// size. A font file that cannot be read is one error line; such texts use the built-in bitmap
/// font. The overlay only draws: the UI layer does its own hit-testing, but it asks
/// `wants_pointer()` before taking a pointer event, since debug widgets get the pointer first.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/text/fonts.h"
#include "engine/window/camera_math.h"

namespace eng::window {

class Window;

/// A screen rectangle: bottom-left corner and size, in pixels.
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
};

/// Horizontal placement of a text in its box (or relative to its anchor).
enum class TextAlign : std::uint8_t { left, centre, right };

/// How an image shows less than all of itself.
enum class FillMethod : std::uint8_t { horizontal, vertical, radial };

/// An image to draw.
struct ImageDraw {
    /// Screen corners: bottom-left, top-left, top-right, bottom-right (a rotated rectangle is fine).
    std::array<glm::vec2, 4> corners{};
    glm::vec4 colour{1.0f};
    /// A built-in sprite id (engine/ui/sprites.h), or -1 for a plain rectangle.
    int sprite = -1;
    /// The part shown, 0..1 (clamped).
    float fill = 1.0f;
    FillMethod fill_method = FillMethod::horizontal;
    /// Where the fill starts: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0
    /// bottom, 1 right, 2 top, 3 left.
    int fill_origin = 0;
    /// Radial fills turn clockwise (else counter-clockwise).
    bool clockwise = true;
    /// Non-sliced sprites keep their square shape, centred in the rectangle.
    bool preserve_aspect = true;
    /// Sliced sprites (the panel): corner radius in pixels, at most half the shorter side.
    float corner_radius = 12.0f;
    /// Cut to this screen rectangle when set.
    const ScreenRect* clip = nullptr;
};

/// A text to draw in a box.
struct TextDraw {
    ScreenRect box;
    std::string_view text;
    glm::vec4 colour{1.0f};
    /// Pixels per em.
    float pixels = 16.0f;
    TextAlign align = TextAlign::centre;
    text::FontStyle style = text::FontStyle::regular;
    /// Lines wrap to the box's width.
    bool wrap = false;
    /// The size shrinks (down to `min_pixels`) until the text fits the box.
    bool shrink = false;
    float min_pixels = 8.0f;
    /// Rich-text tags are read (engine/text/text_layout.h).
    bool rich = true;
    const ScreenRect* clip = nullptr;
};

/// How to set up an overlay.
struct OverlaySettings {
    /// The fonts to use; empty paths keep what `text::fonts()` has.
    text::FontFiles fonts{"", "", ""};
};

/// The overlay of one window (one per process). Per frame: `begin_frame`, drawing calls,
/// `end_frame` (renders into the frame target, over whatever the renderer drew). Drawing outside
/// a frame throws `Error`.
class Overlay {
public:
    /// Sets up the UI library and the 2D pass on the window and starts feeding the UI library the
    /// window's events. Throws `Error` when an overlay already exists.
    explicit Overlay(Window& window, const OverlaySettings& settings = {});
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    /// Starts a frame (reads the pointer, time and drawable size).
    void begin_frame();

    /// A filled rectangle.
    void fill_rect(const ScreenRect& rect, glm::vec4 rgba);
    /// A plain image filled from the left to `fill_amount` (clamped to [0, 1]) of its width.
    void image(const ScreenRect& rect, glm::vec4 rgba, float fill_amount = 1.0f);
    /// Any image.
    void image(const ImageDraw& image);

    /// A single-line text of `size` pixels per em, vertically centred on `anchor`; `align` puts
    /// its left end, centre or right end at the anchor.
    void text(glm::vec2 anchor, std::string_view text, glm::vec4 rgba, float size, TextAlign align = TextAlign::centre);
    /// A text in a box (centred vertically, aligned horizontally).
    void text(const TextDraw& text);
    /// A label at the screen projection of a world point; false (nothing drawn) when the point is
    /// behind the camera.
    bool world_text(const Camera& camera, glm::vec3 world, std::string_view text, glm::vec4 rgba, float size,
                    TextAlign align = TextAlign::centre);
    /// The pixel size a single-line `text` takes at `size` pixels per em.
    glm::vec2 text_size(std::string_view text, float size,
                        text::FontStyle style = text::FontStyle::regular) const;

    /// A straight line `width` pixels wide.
    void line(glm::vec2 from, glm::vec2 to, float width, glm::vec4 rgba);

    /// Renders the frame's drawing into the window's frame target.
    void end_frame();

    /// The drawable size in pixels (of the current or last frame).
    glm::vec2 screen_size() const { return screen_; }
    /// How often the glyph and sprite atlas filled up and was started afresh.
    int atlas_resets() const;

    /// True while a debug widget is under or holding the pointer: the game should ignore pointer
    /// events then.
    bool wants_pointer() const;
    /// True while a debug widget takes keyboard input.
    bool wants_keyboard() const;

    /// True between `begin_frame` and `end_frame`.
    bool in_frame() const { return in_frame_; }

private:
    struct Pass;
    void require_frame(std::string_view what) const;

    Window& window_;
    std::unique_ptr<Pass> pass_;
    glm::vec2 screen_{0.0f};
    bool in_frame_ = false;
};

}  // namespace eng::window
