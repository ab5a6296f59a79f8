/*
 * Builds small canvases in code and checks the flat list of draw items made from them: boxes in
 * screen pixels, colours, text sizes, sprites, fills and clipping. Positions are authored in
 * canvas units and come out multiplied by the canvas scale, which is why many expected numbers are
 * twice the ones set. build_ui_draw_list reads the current component state and replaces the
 * contents of the vector, so a test can change a field and build again without stepping. A frame
 * is stepped just for the pointer press.
 */
#include "engine/ui/draw_list.h"

#include <gtest/gtest.h>

#include "engine/input/devices.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/sprites.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"

namespace {

using eng::ui::UiDrawItem;

struct Drawing : ::testing::Test {
    eng::testing::Harness h;
    std::vector<UiDrawItem> items;
    void SetUp() override { eng::input::screen().set_size(800, 600); }

    // With anchors and pivot at zero, pos is the object's bottom-left corner measured from its
    // parent's, and size is its full size in canvas units.
    eng::SceneObject& ui_object(const char* name, eng::Transform* parent, glm::vec2 pos, glm::vec2 size) {
        auto& o = h.world().create_object(name, parent);
        auto& rt = o.add_component<eng::ui::RectTransform>();
        rt.anchor_min = rt.anchor_max = rt.pivot = glm::vec2(0.0f);
        rt.anchored_position = pos;
        rt.size_delta = size;
        return o;
    }
};

TEST_F(Drawing, OverlayGraphicsBecomeScreenBoxesInDrawingOrderWithDisplayColours) {
    auto& root = h.world().create_object("Canvas");
    root.add_component<eng::ui::RectTransform>();
    root.add_component<eng::ui::Canvas>().scale_factor = 2;
    auto& bar = ui_object("Bar", &root.transform(), {10, 20}, {100, 10});
    auto& fill = bar.add_component<eng::ui::Image>();
    fill.colour = {1, 0, 0, 1};
    // Out of range; the item is expected to carry 1.
    fill.fill_amount = 1.5f;
    auto& group = bar.add_component<eng::ui::CanvasGroup>();
    group.alpha = 0.5f;
    auto& button = ui_object("Button", &root.transform(), {200, 100}, {50, 20});
    button.add_component<eng::ui::Image>();
    auto& b = button.add_component<eng::ui::Button>();
    auto& caption = ui_object("Caption", &button.transform(), {0, 0}, {50, 20});
    auto& label = caption.add_component<eng::ui::TextLabel>();
    label.text = "Go";
    label.font_size = 10;
    label.alignment = eng::ui::TextAlign::left;
    ui_object("Empty", &root.transform(), {0, 0}, {5, 5}).add_component<eng::ui::TextLabel>();

    // The button covers 400 to 500 by 200 to 240 in screen pixels, so this point is on it.
    eng::ui::EventSystem::current().pointer_down(1, {410, 210});
    h.step();
    ASSERT_TRUE(b.is_pressed());
    eng::ui::build_ui_draw_list(h.world(), items);
    ASSERT_EQ(items.size(), 3u) << "an empty label draws nothing";
    EXPECT_EQ(items[0].graphic, &fill);
    // Position (10, 20) and size (100, 10), each times the scale of 2.
    EXPECT_EQ(items[0].min, glm::vec2(20, 40));
    EXPECT_EQ(items[0].size, glm::vec2(200, 20));
    EXPECT_EQ(items[0].fill, 1.0f);
    // The group's 0.5 multiplies the alpha of the image's own colour.
    EXPECT_EQ(items[0].colour, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(items[1].colour, b.pressed_colour) << "the button's graphic shows its state";
    EXPECT_EQ(items[2].kind, UiDrawItem::Kind::text);
    EXPECT_EQ(*items[2].text, "Go");
    EXPECT_FLOAT_EQ(items[2].text_pixels, 20.0f);
    EXPECT_EQ(items[2].align, eng::ui::TextAlign::left);
    EXPECT_EQ(items[2].colour, glm::vec4(1)) << "only the target graphic takes the state colour";

    // No frame is stepped after this: the disabled colour has to show in the next list built.
    b.interactable = false;
    eng::ui::build_ui_draw_list(h.world(), items);
    EXPECT_EQ(items[1].colour, b.disabled_colour);
}

TEST_F(Drawing, ImagesCarryTheirSpriteFillAndCornersAndMasksCutAndCull) {
    auto& root = h.world().create_object("Canvas");
    root.add_component<eng::ui::RectTransform>();
    root.add_component<eng::ui::Canvas>().scale_factor = 2;
    auto& ring = ui_object("Ring", &root.transform(), {10, 10}, {40, 40});
    ring.transform().set_local_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    auto& image = ring.add_component<eng::ui::Image>();
    image.sprite = "ring";
    image.fill_amount = 0.25f;
    image.fill_method = eng::ui::FillMethod::radial;
    image.fill_origin = 2;
    image.fill_clockwise = false;
    image.corner_radius = 5;
    auto& window = ui_object("Window", &root.transform(), {100, 100}, {100, 50});  // [200, 400) × [200, 300) px
    window.add_component<eng::ui::RectMask>();
    // Runs from 300 to 500 px across, so the mask's right edge at 400 cuts it in half.
    ui_object("Half", &window.transform(), {50, 0}, {100, 50}).add_component<eng::ui::Image>();
    // Starts 320 px up, above the mask's top at 300.
    ui_object("Out", &window.transform(), {0, 60}, {20, 20}).add_component<eng::ui::Image>();

    eng::ui::build_ui_draw_list(h.world(), items);
    ASSERT_EQ(items.size(), 2u) << "an image wholly outside its mask is not drawn";
    const UiDrawItem& r = items[0];
    EXPECT_EQ(r.sprite, eng::ui::find_sprite("ring"));
    EXPECT_EQ(r.fill, 0.25f);
    EXPECT_EQ(r.fill_method, eng::ui::FillMethod::radial);
    EXPECT_EQ(r.fill_origin, 2);
    EXPECT_FALSE(r.fill_clockwise);
    EXPECT_FLOAT_EQ(r.corner_radius, 10.0f) << "canvas units times the scale";
    // Turned a quarter about its pivot (its bottom-left corner, at (20, 20) px): its bottom-left
    // corner stays, its bottom-right goes to the top.
    EXPECT_NEAR(r.corners[0].x, 20, 1e-3);
    EXPECT_NEAR(r.corners[0].y, 20, 1e-3);
    // Corner 3 is the bottom-right one, 40 units or 80 px along the bottom edge, so the turn puts
    // it 20 + 80 = 100 px up.
    EXPECT_NEAR(r.corners[3].x, 20, 1e-3);
    EXPECT_NEAR(r.corners[3].y, 100, 1e-3);
    // The ring is not below the mask object in the hierarchy, so no clip applies to it.
    EXPECT_FALSE(r.clipped);
    const UiDrawItem& half = items[1];
    EXPECT_TRUE(half.clipped);
    EXPECT_EQ(half.clip_min, glm::vec2(200, 200));
    EXPECT_EQ(half.clip_max, glm::vec2(400, 300));
    EXPECT_EQ(half.min, glm::vec2(300, 200)) << "the item keeps its own box; the back end cuts it";
}

TEST_F(Drawing, ACanvasScalerKeepsTheUiInProportionWithTheScreen) {
    auto& root = h.world().create_object("Canvas");
    root.add_component<eng::ui::RectTransform>();
    root.add_component<eng::ui::Canvas>();
    auto& scaler = root.add_component<eng::ui::CanvasScaler>();
    scaler.reference_resolution = {800, 600};
    auto& label = ui_object("Title", &root.transform(), {0, 0}, {200, 50}).add_component<eng::ui::TextLabel>();
    label.text = "Woldkeep";
    label.font_size = 20;
    // At 1600 x 600 the width ratio is 2 and the height ratio 1. A match of 0 takes the width, 1
    // takes the height, and 0.5 gives the square root of 2 × 1, about 1.414, so 20 becomes 28.28.
    const struct {
        glm::ivec2 screen;
        float match;
        float pixels;
    } cases[] = {
        {{800, 600}, 0.5f, 20},  {{1600, 1200}, 0.5f, 40}, {{1600, 600}, 0.0f, 40},
        {{1600, 600}, 1.0f, 20}, {{1600, 600}, 0.5f, 28.2843f},  // between: the geometric mean
    };
    for (const auto& c : cases) {
        eng::input::screen().set_size(c.screen.x, c.screen.y);
        scaler.match_width_or_height = c.match;
        eng::ui::build_ui_draw_list(h.world(), items);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_NEAR(items[0].text_pixels, c.pixels, 1e-3) << c.screen.x << " x " << c.screen.y << ", " << c.match;
        // Dividing by the font size of 20 recovers the scale, which the 200-unit width must share.
        EXPECT_NEAR(items[0].size.x, 200 * c.pixels / 20, 1e-2) << "rectangles scale alike";
    }
    // In this mode the screen size, still 1600 x 600, plays no part: 20 × 1.5 = 30.
    scaler.ui_scale_mode = eng::ui::ScaleMode::constant_pixel_size;
    scaler.scale_factor = 1.5f;
    eng::ui::build_ui_draw_list(h.world(), items);
    EXPECT_NEAR(items[0].text_pixels, 30, 1e-3);
}

}  // namespace
