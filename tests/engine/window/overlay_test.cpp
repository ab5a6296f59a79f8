/*
 * Draws rectangles, images and text through the overlay onto a black frame and checks the captured
 * pixels. Because the background is black, whatever is lit came from the overlay, and tests either
 * probe chosen points or take the bounding box of the lit pixels. Positions count from the
 * bottom-left. Overlay calls belong between begin_frame and end_frame, which the fixture's frame
 * helper wraps around the drawing code; one test checks that calls outside that pair throw.
 */
#include "engine/window/overlay.h"

#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "engine/ui/sprites.h"
#include "engine/window/error.h"
#include "engine/window/renderer.h"
#include "engine/window/screenshot.h"
#include "offscreen_window.h"

namespace {

using eng::window::Image;
using eng::window::Overlay;

constexpr glm::vec4 black{0.0f, 0.0f, 0.0f, 1.0f};

class OverlayDrawing : public testing::Test {
protected:
    void SetUp() override {
        window_ = wk_test::open_offscreen_window();
        ASSERT_NE(window_, nullptr);
        renderer_ = std::make_unique<eng::window::Renderer>(*window_);
        overlay_ = std::make_unique<Overlay>(*window_);
    }

    /// Clears the frame to black and runs `draw` inside an overlay frame.
    template <typename Draw>
    Image frame(Draw draw) {
        // An empty renderer frame serves only to clear the window; the overlay then draws on top
        // of it.
        renderer_->begin_frame(black, eng::window::Camera{});
        renderer_->end_frame();
        overlay_->begin_frame();
        draw(*overlay_);
        overlay_->end_frame();
        return capture_frame(*window_);
    }

    // The window is declared first so that it is destroyed last, after the renderer and the
    // overlay built on it.
    std::unique_ptr<eng::window::Window> window_;
    std::unique_ptr<eng::window::Renderer> renderer_;
    std::unique_ptr<Overlay> overlay_;
};

/// The bounding box of every pixel that is not black, as (min x, min y, max x, max y) in screen
/// pixels from the bottom-left; (-1, ...) when there is none.
glm::ivec4 lit_bounds(const Image& image) {
    glm::ivec4 box{-1, -1, -1, -1};
    for (int row = 0; row < image.height; ++row) {
        for (int x = 0; x < image.width; ++x) {
            const glm::u8vec4 p = image.pixel(x, row);
            if (p.x + p.y + p.z == 0) {
                continue;
            }
            // Image rows run from the top, so row 0 becomes the highest y.
            const int y = image.height - 1 - row;
            // The first lit pixel starts the box and later ones widen it. Both ends are inclusive,
            // so a size is max - min + 1.
            box = box.x < 0 ? glm::ivec4(x, y, x, y)
                            : glm::ivec4(std::min(box.x, x), std::min(box.y, y),
                                         std::max(box.z, x), std::max(box.w, y));
        }
    }
    return box;
}

TEST_F(OverlayDrawing, RectanglesAndFilledImagesCoverTheirPixelsFromTheBottomLeft) {
    const Image image = frame([](Overlay& overlay) {
        overlay.fill_rect({{10.0f, 20.0f}, {50.0f, 30.0f}}, {1.0f, 0.0f, 0.0f, 1.0f});
        // A quarter of 100 pixels from x = 100 ends at 125: 124 is green and 126 is black.
        overlay.image({{100.0f, 20.0f}, {100.0f, 30.0f}}, {0.0f, 1.0f, 0.0f, 1.0f}, 0.25f);
        // A fill of 0 draws nothing, so its middle at (150, 115) stays black.
        overlay.image({{100.0f, 100.0f}, {100.0f, 30.0f}}, {0.0f, 0.0f, 1.0f, 1.0f}, 0.0f);
        // A fill above 1 is clamped to the full image: 199 is blue, but 201 is past the edge.
        overlay.image({{100.0f, 150.0f}, {100.0f, 30.0f}}, {0.0f, 0.0f, 1.0f, 1.0f}, 3.0f);
    });
    const struct {
        glm::vec2 at;
        glm::u8vec4 colour;
    } cases[] = {
        {{11, 21}, {255, 0, 0, 255}},    {{59, 49}, {255, 0, 0, 255}},
        {{35, 51}, {0, 0, 0, 255}},      {{61, 35}, {0, 0, 0, 255}},
        {{101, 35}, {0, 255, 0, 255}},   {{124, 35}, {0, 255, 0, 255}},
        {{126, 35}, {0, 0, 0, 255}},     {{150, 115}, {0, 0, 0, 255}},
        {{199, 165}, {0, 0, 255, 255}},  {{201, 165}, {0, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(image.pixel_at_screen(c.at), c.colour) << c.at.x << ", " << c.at.y;
    }
}

TEST_F(OverlayDrawing, TextIsDrawnInItsColourAroundItsAnchor) {
    const glm::vec2 anchor{160.0f, 120.0f};
    glm::vec2 extent{0.0f};
    const Image image = frame([&](Overlay& overlay) {
        extent = overlay.text_size("Hello 42", 32.0f);
        overlay.text(anchor, "Hello 42", {1.0f, 1.0f, 0.0f, 1.0f}, 32.0f);
    });
    ASSERT_GT(extent.x, 32.0f);
    EXPECT_NEAR(extent.y, 32.0f * eng::text::fonts().face(eng::text::FontStyle::regular).line_height(), 0.01f)
        << "a line of the font at 32 pixels per em";
    const glm::ivec4 box = lit_bounds(image);
    ASSERT_GE(box.x, 0) << "no text drawn";
    // The text is centred on its anchor, so its pixels must lie within half the measured size on
    // either side, with one pixel of slack for rounding and smoothing.
    EXPECT_GE(box.x, int(anchor.x - extent.x / 2) - 1);
    EXPECT_LE(box.z, int(anchor.x + extent.x / 2) + 1);
    EXPECT_GE(box.y, int(anchor.y - extent.y / 2) - 1);
    EXPECT_LE(box.w, int(anchor.y + extent.y / 2) + 1);
    EXPECT_GT(box.z - box.x, int(extent.x * 0.7f)) << "the text spans its measured width";
    // Glyph cores carry the full colour.
    bool saw_yellow = false;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        // Exact equality picks out fully covered pixels, since smoothed edges over black are
        // dimmer.
        saw_yellow |= image.rgba[i] == 255 && image.rgba[i + 1] == 255 && image.rgba[i + 2] == 0;
    }
    EXPECT_TRUE(saw_yellow);
}

TEST_F(OverlayDrawing, WorldLabelSitsOnItsProjectedPointAndNotBehindTheEye) {
    eng::window::Camera camera;
    camera.position = {0.0f, 0.0f, -10.0f};
    // Starts as true so that the check below passes only if world_text really returned false.
    bool behind_drawn = true;
    const Image image = frame([&](Overlay& overlay) {
        // The camera stands at z = -10 and looks towards +z, so z = -20 lies 10 units behind it,
        // while the other label at z = 0 lies 10 units in front.
        behind_drawn = overlay.world_text(camera, {0.0f, 0.0f, -20.0f}, "X", glm::vec4(1.0f), 30);
        EXPECT_TRUE(overlay.world_text(camera, {2.0f, 1.0f, 0.0f}, "X", glm::vec4(1.0f), 30.0f,
                                       eng::window::TextAlign::left));
    });
    EXPECT_FALSE(behind_drawn);
    // The viewport given here must match the default size of the offscreen window, 320 by 240.
    const glm::vec3 at = world_to_screen(camera, {320.0f, 240.0f}, {2.0f, 1.0f, 0.0f});
    const glm::ivec4 box = lit_bounds(image);
    ASSERT_GE(box.x, 0);
    EXPECT_NEAR(box.x, at.x, 4.0f) << "left-aligned: the label starts at the point";
    EXPECT_NEAR((box.y + box.w) * 0.5f, at.y, 6.0f) << "centred vertically on the point";
}

TEST_F(OverlayDrawing, TextIsRasterisedAtTheSizeDrawnSoItIsCrispAtEverySize) {
    const glm::ivec4 small = lit_bounds(frame([](Overlay& o) { o.text({160, 120}, "H", glm::vec4(1.0f), 12.0f); }));
    const glm::ivec4 large = lit_bounds(frame([](Overlay& o) { o.text({160, 120}, "H", glm::vec4(1.0f), 96.0f); }));
    const int small_h = small.w - small.y + 1, large_h = large.w - large.y + 1;
    // The H is expected to stand 0.73 em high: about 8.8 pixels at size 12 and 70.1 at size 96.
    EXPECT_NEAR(small_h, 0.73 * 12, 1.5);
    EXPECT_NEAR(large_h, 0.73 * 96, 1.5);
    // Crisp: the large H's stems are solid white, not a blurred magnification of a small glyph.
    const Image image = frame([](Overlay& o) { o.text({160, 120}, "H", glm::vec4(1.0f), 96.0f); });
    int solid = 0, partial = 0;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        // White text on black makes the red channel alone a measure of coverage.
        solid += image.rgba[i] == 255;
        partial += image.rgba[i] > 0 && image.rgba[i] < 255;
    }
    // A small glyph stretched to this size would have wide grey borders, and partial pixels would
    // then be far more than a quarter of the solid ones.
    EXPECT_GT(solid, partial * 4) << "edges are one pixel of smoothing, not a blur";
}

TEST_F(OverlayDrawing, RadialFillsSweepFromTheirOriginAndClipsCut) {
    // A full square filled a quarter, clockwise from the top: the top-right quadrant.
    const auto square = [](glm::vec2 min, float side) {
        // Corners go round from the bottom-left: top-left, top-right, bottom-right.
        return std::array<glm::vec2, 4>{min, min + glm::vec2(0, side), min + glm::vec2(side), min + glm::vec2(side, 0)};
    };
    const Image image = frame([&](Overlay& o) {
        // The square spans 20 to 120 with its centre at 70, so the filled quarter is 70 to 120 on
        // both axes.
        o.image({.corners = square({20, 20}, 100), .colour = {1, 0, 0, 1}, .fill = 0.25f,
                 .fill_method = eng::window::FillMethod::radial, .fill_origin = 2});
        // The clip covers the left half of the green square, x from 200 to 250.
        const eng::window::ScreenRect clip{{200, 20}, {50, 100}};
        o.image({.corners = square({200, 20}, 100), .colour = {0, 1, 0, 1}, .clip = &clip});
        o.image({.corners = square({150, 150}, 60), .colour = glm::vec4(1.0f), .sprite = eng::ui::find_sprite("ring")});
    });
    const struct {
        glm::vec2 at;
        glm::u8vec4 colour;
    } cases[] = {
        {{100, 100}, {255, 0, 0, 255}}, {{40, 100}, {0, 0, 0, 255}},   // top right filled, top left not
        {{100, 40}, {0, 0, 0, 255}},    {{40, 40}, {0, 0, 0, 255}},
        {{220, 70}, {0, 255, 0, 255}},  {{270, 70}, {0, 0, 0, 255}},   // cut at x = 250
        {{180, 180}, {0, 0, 0, 255}},   {{180, 208}, {255, 255, 255, 255}},  // the ring's hole, its band
    };
    for (const auto& c : cases) EXPECT_EQ(image.pixel_at_screen(c.at), c.colour) << c.at.x << ", " << c.at.y;
}

TEST_F(OverlayDrawing, DrawingOutsideAFrameIsRefused) {
    EXPECT_THROW(overlay_->fill_rect({}, black), eng::window::Error);
    EXPECT_THROW(overlay_->end_frame(), eng::window::Error);
    overlay_->begin_frame();
    // The refused second begin must leave the first frame open, or the end_frame after it would
    // throw.
    EXPECT_THROW(overlay_->begin_frame(), eng::window::Error);
    overlay_->end_frame();
    EXPECT_FALSE(overlay_->wants_pointer());
    // A window takes one overlay at a time; the fixture's own is still alive here.
    EXPECT_THROW(Overlay second(*window_), eng::window::Error);
}

TEST(OverlayFont, AnUnreadableFontFileIsOneErrorLineNamingItAndTextsStillDraw) {
    const auto window = wk_test::open_offscreen_window();
    ASSERT_NE(window, nullptr);
    eng::window::Renderer renderer(*window);
    // Captures from before the overlay exists, so errors are counted whether they come from
    // loading the fonts or from drawing.
    eng::log::Capture log;
    const std::string missing = "/no/such/font.ttf";
    {
        // The same missing path is given twice, yet only one error line is expected for it.
        Overlay overlay(*window, {.fonts = {missing, missing, "fonts in the test"}});
        renderer.begin_frame(black, eng::window::Camera{});
        renderer.end_frame();
        overlay.begin_frame();
        overlay.text({160, 120}, "Still here", glm::vec4(1.0f), 24.0f);
        overlay.text({160, 60}, "and again", glm::vec4(1.0f), 24.0f);
        overlay.end_frame();
        EXPECT_GE(lit_bounds(capture_frame(*window)).x, 0) << "the built-in font draws the text";
    }
    EXPECT_EQ(log.count(eng::log::Level::error), 1u) << "one line, not one per text or face";
    EXPECT_TRUE(log.contains("'" + missing + "'", eng::log::Level::error));
    // Puts the default files back, because fonts() is reached without an overlay and the missing
    // paths could otherwise carry over into later tests.
    eng::text::fonts().set_files(eng::text::default_font_files());
}

}  // namespace
