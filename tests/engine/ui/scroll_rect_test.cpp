/*
 * Checks scrolling of a list that is taller than its masked viewport, by drag, by wheel and by
 * setting the position directly. The fixture builds the list with a layout group that fits the
 * content's height to its rows, and steps once before a test starts. The tests then send pointer
 * input and read the content's vertical position, which is 0 at the top and 590 - 300 = 290 at the
 * bottom. Clamped movement without inertia is the fixture's setting, and the elastic test changes
 * both.
 */
#include "engine/ui/scroll_rect.h"

#include "engine/ui/button.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "ui_fixture.h"

namespace {

// A 200 × 300 viewport at (100, 100) over a list of ten 50-high rows (500 + 9 × 10 spacing = 590).
struct Scrolling : uitest::Overlay {
    eng::ui::ScrollRect* scroll = nullptr;
    eng::ui::RectTransform* content = nullptr;
    eng::ui::Button* first_row = nullptr;

    void SetUp() override {
        // This override hides the base version, which has to run first because the helpers used
        // below belong to the base fixture.
        uitest::Overlay::SetUp();
        auto& view = panel("View", nullptr, {100, 100}, {200, 300});
        view.add_component<eng::ui::RectMask>();
        // The height of 0 is a placeholder; fit_content below replaces it with the height of the
        // rows.
        auto& list = ui_object("List", &view, {0, 0}, {200, 0});
        content = list.get_component<eng::ui::RectTransform>();
        content->anchor_min = content->anchor_max = {0, 1};
        content->pivot = {0, 1};  // hangs from the viewport's top
        auto& column = list.add_component<eng::ui::VerticalLayoutGroup>();
        column.spacing = 10;
        column.fit_content = true;
        for (int i = 0; i < 10; ++i) {
            auto& row = panel("Row", &list, {0, 0}, {200, 50});
            if (i == 0) first_row = &row.add_component<eng::ui::Button>();
        }
        scroll = &view.add_component<eng::ui::ScrollRect>();
        scroll->content = content;
        scroll->movement_type = eng::ui::MovementType::clamped;
        // Without coasting, the content stays where the drag left it, so tests can compare exact
        // positions.
        scroll->inertia = false;
        h.step();
    }
    // Grows as the list scrolls down, because the content hangs from the viewport's top and moves
    // up past it.
    float y() const { return content->anchored_position.y; }
};

TEST_F(Scrolling, ContentFitsItsRowsStartsAtTheTopAndIsClippedToTheViewport) {
    EXPECT_NEAR(scroll->normalized_position().y, 1.0f, 1e-5) << "showing the top";
    EXPECT_FLOAT_EQ(content->size().y, 590.0f);
    // The viewport's top is at 100 + 300 = 400, so the first row spans 350 to 400 and contains y =
    // 380.
    EXPECT_STREQ(events().raycast({150, 380}).graphic->name().c_str(), "Row");
    // Row 7 lies at 100 + 300 - 7 × 60 - 50 = -70 .. -20: below the viewport, so hits fall through.
    EXPECT_FALSE(events().is_over_ui({150, 60}));
}

TEST_F(Scrolling, DraggingMovesTheContentStopsAtTheEndsAndTakesTheClickFromAButton) {
    int clicks = 0;
    first_row->on_click.add_listener([&] { ++clicks; });
    // The press begins on the button in the first row. The drag takes it over, so the button must
    // end up neither clicked nor pressed.
    drag({150, 380}, {150, 480});  // up by 100: the list shows further down
    EXPECT_FLOAT_EQ(y(), 100.0f);
    EXPECT_EQ(clicks, 0) << "a drag is no click";
    EXPECT_FALSE(first_row->is_pressed());
    // The normalised position runs from 1 at the top to 0 at the bottom over the 290 units of
    // travel, so 100 units down gives about 0.655.
    EXPECT_NEAR(scroll->normalized_position().y, 1.0f - 100.0f / 290.0f, 1e-5);
    // 500 more would bring the content to 600, far past the end at 290.
    drag({150, 150}, {150, 650});
    EXPECT_FLOAT_EQ(y(), 290.0f) << "clamped at the bottom end";
    EXPECT_NEAR(scroll->normalized_position().y, 0.0f, 1e-5);
    // Brings the first row back under (150, 380); otherwise the click below would miss the button.
    scroll->set_normalized_position({0, 1});
    EXPECT_FLOAT_EQ(y(), 0.0f);
    click({150, 380});
    EXPECT_EQ(clicks, 1) << "a press without a drag still clicks";
}

TEST_F(Scrolling, ElasticOvershootSpringsBackAndAFlickCoasts) {
    scroll->movement_type = eng::ui::MovementType::elastic;
    drag({150, 300}, {150, 200});  // pulled down past the top
    EXPECT_LT(y(), 0.0f);
    EXPECT_GT(y(), -100.0f) << "the pull gives less than the finger moved";
    h.run_seconds(1.0);
    EXPECT_NEAR(y(), 0.0f, 1e-4) << "sprung back";

    scroll->inertia = true;
    drag({150, 200}, {150, 300}, 3);  // a quick flick up
    const float released = y();
    EXPECT_GT(scroll->velocity().y, 0.0f);
    h.step(5);
    EXPECT_GT(y(), released) << "it coasts on";
    h.run_seconds(10.0);
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f)) << "and comes to rest";
    // Elastic movement may overshoot the end for a while, so half a unit of slack is allowed once
    // it has come to rest.
    EXPECT_LE(y(), 290.0f + 0.5f);
}

TEST_F(Scrolling, TheWheelScrollsBySensitivityWithinTheEnds) {
    events().pointer_scroll(1, {150, 300}, {0, -1});  // towards the user: further down the list
    h.step();
    EXPECT_FLOAT_EQ(y(), scroll->scroll_sensitivity);
    // Five notches back from one notch down would end above the top, so the clamp has to stop it
    // at 0.
    events().pointer_scroll(1, {150, 300}, {0, 5});
    h.step();
    EXPECT_FLOAT_EQ(y(), 0.0f);
    // x = 600 is right of the viewport, which ends at 300. The direction is one in which the list
    // has room to move, so staying at 0 shows that the view did not get the event.
    events().pointer_scroll(1, {600, 300}, {0, -1});  // not over the view
    h.step();
    EXPECT_FLOAT_EQ(y(), 0.0f);
}

}  // namespace
