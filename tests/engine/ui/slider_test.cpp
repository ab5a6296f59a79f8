/*
 * Drives a slider by simulated pointer input and by direct calls, then checks its value, the
 * anchors of its fill and handle, and the change events it raised. The fixture builds the slider
 * on a 400 pixel wide panel and records events in a list. Pointer input is queued on the event
 * system, so a test must step the harness before it reads a result.
 */
#include "engine/ui/slider.h"

#include "ui_fixture.h"

namespace {

struct Sliders : uitest::Overlay {
    eng::ui::Slider* slider = nullptr;
    eng::ui::RectTransform* fill = nullptr;
    eng::ui::RectTransform* handle = nullptr;
    std::vector<float> changes;

    void SetUp() override {
        // The base sets up the canvas first, because panel() parents the slider to it.
        uitest::Overlay::SetUp();
        auto& o = panel("Slider", nullptr, {100, 100}, {400, 40});  // [100, 500) × [100, 140)
        fill = ui_object("Fill", &o, {0, 0}, {0, 0}).get_component<eng::ui::RectTransform>();
        handle = ui_object("Handle", &o, {0, 0}, {20, 0}).get_component<eng::ui::RectTransform>();
        slider = &o.add_component<eng::ui::Slider>();
        slider->fill_rect = fill;
        slider->handle_rect = handle;
        slider->min_value = 10;
        slider->max_value = 20;
        slider->on_value_changed.add_listener([this](float v) { changes.push_back(v); });
    }
};

TEST_F(Sliders, PressingAndDraggingSetTheValueAndDriveTheFillAndHandle) {
    // (400 - 100) / 400 is 0.75 of the track, and 10 + 0.75 * 10 gives 17.5.
    events().pointer_down(1, {400, 120});  // three quarters along
    h.step();
    EXPECT_FLOAT_EQ(slider->value, 17.5f);
    EXPECT_FLOAT_EQ(fill->anchor_min.x, 0.0f);
    EXPECT_FLOAT_EQ(fill->anchor_max.x, 0.75f);
    EXPECT_FLOAT_EQ(handle->anchor_min.x, 0.75f);
    EXPECT_FLOAT_EQ(handle->anchor_max.x, 0.75f);
    events().pointer_move(1, {700, 300});  // past the end, off the slider: still its drag
    h.step();
    EXPECT_FLOAT_EQ(slider->value, 20.0f);
    events().pointer_move(1, {710, 300});  // no change: no event
    events().pointer_up(1, {710, 300});
    h.step();
    EXPECT_EQ(changes, (std::vector<float>{17.5f, 20.0f}));
}

TEST_F(Sliders, DirectionWholeNumbersAndInteractabilityShapeTheValue) {
    slider->direction = eng::ui::SliderDirection::right_to_left;
    slider->whole_numbers = true;
    // The same press now measures 0.25 from the right: 10 + 2.5 is 12.5, which rounds up to 13.
    // The fill then covers the right 0.3 of the track, from 0.7 to 1.
    events().pointer_down(1, {400, 120});
    h.step();
    EXPECT_FLOAT_EQ(slider->value, 13.0f) << "2.5 of 10 from the right, rounded";
    EXPECT_FLOAT_EQ(fill->anchor_min.x, 0.7f);
    EXPECT_FLOAT_EQ(fill->anchor_max.x, 1.0f);

    slider->set_value(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->value, 10.0f) << "a non-number becomes the minimum";
    slider->set_value_without_notify(99);
    EXPECT_FLOAT_EQ(slider->value, 20.0f);
    changes.clear();
    slider->interactable = false;
    events().pointer_up(1, {400, 120});
    events().pointer_down(1, {110, 120});
    h.step();
    EXPECT_FLOAT_EQ(slider->value, 20.0f);
    EXPECT_TRUE(changes.empty());
}

}  // namespace
