#include "engine/ui/draw_list.h"

#include <gtest/gtest.h>

#include "engine/input/devices.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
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

    eng::ui::EventSystem::current().pointer_down(1, {410, 210});
    h.step();
    ASSERT_TRUE(b.is_pressed());
    eng::ui::build_ui_draw_list(h.world(), items);
    ASSERT_EQ(items.size(), 3u) << "an empty label draws nothing";
    EXPECT_EQ(items[0].graphic, &fill);
    EXPECT_EQ(items[0].min, glm::vec2(20, 40));
    EXPECT_EQ(items[0].size, glm::vec2(200, 20));
    EXPECT_EQ(items[0].fill, 1.0f);
    EXPECT_EQ(items[0].colour, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(items[1].colour, b.pressed_colour) << "the button's graphic shows its state";
    EXPECT_EQ(items[2].kind, UiDrawItem::Kind::text);
    EXPECT_EQ(*items[2].text, "Go");
    EXPECT_FLOAT_EQ(items[2].text_pixels, 20.0f);
    EXPECT_EQ(items[2].align, eng::ui::TextAlign::left);
    EXPECT_EQ(items[2].colour, glm::vec4(1)) << "only the target graphic takes the state colour";

    b.interactable = false;
    eng::ui::build_ui_draw_list(h.world(), items);
    EXPECT_EQ(items[1].colour, b.disabled_colour);
}

}  // namespace
