/*
 * Clicks a toggle and checks that its value, check mark, knob, background colour and change events
 * move together. The toggle is wired to its parts first and then set off silently, which brings
 * the parts into line before the listener is added.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/canvas_group.h"
#include "ui_fixture.h"

namespace {

using Toggles = uitest::Overlay;

TEST_F(Toggles, FlipOnClickAndShowTheirStateWhenNotBlocked) {
    auto& o = panel("Toggle", nullptr, {100, 100}, {80, 40});
    auto& check = ui_object("Check", &o, {0, 0}, {40, 40}).add_component<eng::ui::Image>();
    auto& knob = *ui_object("Knob", &o, {4, 4}, {32, 32}).get_component<eng::ui::RectTransform>();
    auto& toggle = o.add_component<eng::ui::Toggle>();
    toggle.graphic = &check;
    toggle.knob = &knob;
    toggle.background = o.get_component<eng::ui::Image>();
    toggle.set_is_on_without_notify(false);
    std::vector<bool> changes;
    toggle.on_value_changed.add_listener([&](bool on) { changes.push_back(on); });
    EXPECT_FALSE(check.enabled());
    EXPECT_EQ(o.get_component<eng::ui::Image>()->colour, toggle.off_colour);

    click({120, 120});
    EXPECT_TRUE(toggle.is_on);
    EXPECT_TRUE(check.enabled());
    // When on, anchor and pivot move to the right edge and the offset changes sign, so the 4 pixel
    // gap on the left becomes one on the right.
    EXPECT_EQ(knob.anchor_min.x, 1.0f);
    EXPECT_EQ(knob.pivot.x, 1.0f);
    EXPECT_EQ(knob.anchored_position.x, -4.0f) << "the inset stays an inset at the right end";
    EXPECT_EQ(o.get_component<eng::ui::Image>()->colour, toggle.on_colour);
    click({170, 130});  // on the check mark: still the toggle's click
    EXPECT_FALSE(toggle.is_on);
    EXPECT_EQ(knob.anchored_position.x, 4.0f);

    // The toggle is off here, so a click that got through would turn it on and add a third change.
    o.add_component<eng::ui::CanvasGroup>().interactable = false;
    click({120, 120});
    EXPECT_FALSE(toggle.is_on) << "a group that is not interactable blocks it";
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

}  // namespace
