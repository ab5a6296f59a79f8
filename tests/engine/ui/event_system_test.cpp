/*
 * Sends pointer presses, moves and releases into a UI scene loaded from JSON and checks who
 * receives them. Some tests talk to the EventSystem directly, which finds the topmost target under
 * a point and passes events to the button or to handlers on an ancestor. Others go through
 * PointerFeed, which decides at the press whether a pointer belongs to the UI or to the game's
 * touchscreen and keeps to that until release. Results are read from the probe's list, the click
 * counter and the touch state once a frame has been stepped.
 */
#include "engine/ui/event_system.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/asset_database.h"
#include "engine/data/fields.h"
#include "engine/event/method_registry.h"
#include "engine/input/devices.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_feed.h"

namespace uitest {

/// Records the pointer events it gets.
class Probe : public eng::Component,
              public eng::ui::IPointerDownHandler,
              public eng::ui::IPointerUpHandler,
              public eng::ui::IPointerClickHandler,
              public eng::ui::IDragHandler {
public:
    // Entries are in order of arrival, so a test can compare a whole sequence.
    std::vector<std::string> seen;
    void on_pointer_down(const eng::ui::PointerEvent& e) override { seen.push_back("down " + at(e.position)); }
    void on_pointer_up(const eng::ui::PointerEvent& e) override { seen.push_back("up " + at(e.position)); }
    void on_pointer_click(const eng::ui::PointerEvent&) override { seen.push_back("click"); }
    // Records the movement since the last event, not the position as down and up do.
    void on_drag(const eng::ui::PointerEvent& e) override { seen.push_back("drag " + at(e.delta)); }

private:
    // Truncates to whole pixels, which loses nothing with the whole-number positions used here.
    static std::string at(glm::vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }
};

/// Counts the clicks routed to it by authored calls.
class Clicks : public eng::Component {
public:
    int count = 0;
    void Count() { ++count; }
};

}  // namespace uitest

WK_COMPONENT(uitest::Probe, "UiTest.Probe") {}
WK_COMPONENT(uitest::Clicks, "UiTest.Clicks") {}
// Makes the method callable by name, which the button's authored onClick entry needs to find
// "Count".
WK_EXPOSE(uitest::Clicks, Count);

namespace {

using eng::ui::EventSystem;
using eng::ui::PointerFeed;

// An 800 × 600 overlay. Panel: [100, 400) × [100, 300), with a probe. Button: [150, 250) × [150, 200)
// inside it, clicking counts on "counter". Veil: a non-raycast image over everything. Glass: an
// image over the panel's right half under a group that lets hits through.
const char* kScene = R"({"scene": "Ui", "objects": [
  {"id": "counter", "name": "Counter", "components": [{"type": "UiTest.Clicks"}]},
  {"name": "Canvas", "components": [{"type": "Engine.UI.Canvas"}, {"type": "Engine.UI.RectTransform"}],
   "children": [
    {"name": "Panel", "components": [
       {"type": "Engine.UI.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [100, 100], "sizeDelta": [300, 200]}},
       {"type": "Engine.UI.Image"}, {"type": "UiTest.Probe"}],
     "children": [
      {"name": "Button", "components": [
         {"type": "Engine.UI.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [50, 50], "sizeDelta": [100, 50]}},
         {"type": "Engine.UI.Image"},
         {"type": "Engine.UI.Button", "fields": {"onClick": [{"target": {"$ref": "counter"}, "method": "Count"}]}}],
       "children": [
        {"name": "Label", "components": [
           {"type": "Engine.UI.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
           {"type": "Engine.UI.TextLabel", "fields": {"text": "OK"}}]}]}]},
    {"name": "Glass", "components": [{"type": "Engine.UI.CanvasGroup", "fields": {"blocksRaycasts": false}},
                                      {"type": "Engine.UI.RectTransform", "fields": {"anchorMin": [0, 0],
        "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [250, 100], "sizeDelta": [150, 200]}},
       {"type": "Engine.UI.Image"}]},
    {"name": "Veil", "components": [
       {"type": "Engine.UI.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
       {"type": "Engine.UI.Image", "fields": {"raycastTarget": false}}]}]}]})";

// The database is built on the harness's world, so the harness is declared first.
struct Ui : ::testing::Test {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    // The scene is looked up by the name inside the JSON, so the text has to be loaded before it
    // is built.
    void SetUp() override {
        eng::input::screen().set_size(800, 600);
        db.load_texts({{"ui.json", kScene}});
        db.build_scene("Ui");
    }
    EventSystem& events() { return EventSystem::current(); }
    // Dereferences the lookup directly, so the name must exist in the scene.
    eng::SceneObject& object(const char* name) { return *h.world().find_by_name(name); }
    int clicks() { return object("Counter").get_component<uitest::Clicks>()->count; }
    std::vector<std::string>& probe() { return object("Panel").get_component<uitest::Probe>()->seen; }
    // An empty string stands for a miss, so that hits and misses share one table.
    const char* hit_name(glm::vec2 p) {
        const eng::ui::UiHit hit = events().raycast(p);
        return hit ? hit.graphic->name().c_str() : "";
    }
};

TEST_F(Ui, RaycastFindsTheTopmostTargetAndSkipsNonTargetsAndGroupsThatLetHitsThrough) {
    const struct {
        glm::vec2 at;
        const char* hit;
    } cases[] = {
        {{160, 160}, "Button"},  // the label above it is no raycast target
        {{249, 199}, "Button"},  {{250, 199}, "Panel"},  // maximum edges are outside
        {{120, 120}, "Panel"},   {{350, 200}, "Panel"},  // under the glass
        {{50, 50}, ""},          {{500, 500}, ""},       // only the veil, which is no target
    };
    for (const auto& c : cases) EXPECT_STREQ(hit_name(c.at), c.hit) << c.at.x << ", " << c.at.y;

    // With the flag on, the glass lying over the panel's right half becomes the target.
    object("Glass").get_component<eng::ui::CanvasGroup>()->blocks_raycasts = true;
    EXPECT_STREQ(hit_name({350, 200}), "Glass");
    // Turning the button off uncovers the panel behind it.
    object("Button").set_active(false);
    EXPECT_STREQ(hit_name({160, 160}), "Panel");
}

TEST_F(Ui, ReleaseOverThePressedButtonClicksItAndReleaseElsewhereDoesNot) {
    events().pointer_down(1, {160, 160});
    h.step();
    EXPECT_TRUE(object("Button").get_component<eng::ui::Button>()->is_pressed());
    // The release is 10 px away from the press in each direction but still on the button, which is
    // enough for a click.
    events().pointer_up(1, {170, 170});
    h.step();
    EXPECT_EQ(clicks(), 1);
    EXPECT_FALSE(object("Button").get_component<eng::ui::Button>()->is_pressed());

    events().pointer_down(1, {160, 160});
    events().pointer_up(1, {300, 250});  // dragged off onto the panel
    h.step();
    EXPECT_EQ(clicks(), 1);
}

TEST_F(Ui, ButtonsThatAreNotInteractableCatchThePointerButIgnoreClicks) {
    auto* button = object("Button").get_component<eng::ui::Button>();
    int listened = 0;
    // This listener runs beside the authored call to Count, so the two counters can be compared.
    button->on_click.add_listener([&] { ++listened; });
    auto click = [&] {
        events().pointer_down(1, {160, 160});
        events().pointer_up(1, {160, 160});
        h.step();
    };
    click();
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(listened, 1) << "authored calls, then run-time listeners";

    button->interactable = false;
    click();
    // Checked after a press and release, which must not disturb the disabled state.
    EXPECT_EQ(button->state_colour(), button->disabled_colour);
    button->interactable = true;
    // The group sits on the button's ancestor: its flag must reach down and disable the button,
    // although the button's own flag is on.
    auto& group = object("Panel").add_component<eng::ui::CanvasGroup>();
    group.interactable = false;
    click();
    EXPECT_EQ(clicks(), 1);
    // The probe is on the panel, an ancestor of the button, and would have recorded events that
    // the button let pass.
    EXPECT_TRUE(probe().empty()) << "the button still caught the pointer";
    group.interactable = true;
    click();
    EXPECT_EQ(clicks(), 2);
}

TEST_F(Ui, HandlersOnAnAncestorGetDownDragUpAndClickInOrder) {
    events().pointer_down(4, {120, 120});
    events().pointer_move(4, {130, 125});
    events().pointer_move(4, {130, 125});  // no movement, no drag
    // The delta is taken from the last position: 600 - 130 = 470 and 500 - 125 = 375.
    events().pointer_move(4, {600, 500});  // drags go on off the panel
    events().pointer_up(4, {600, 500});
    // This point lies under the glass, which lets it through. Press and release are far apart but
    // both on the panel, so this time a click follows the release.
    events().pointer_down(4, {390, 290});
    events().pointer_up(4, {110, 110});
    h.step();
    // No click comes after the first release, because it was off the panel.
    const std::vector<std::string> want = {"down 120,120", "drag 10,5", "drag 470,375", "up 600,500",
                                           "down 390,290", "up 110,110", "click"};
    EXPECT_EQ(probe(), want);
}

TEST_F(Ui, APressThatBeganOnTheUiNeverReachesTheTouchscreen) {
    const auto& touch = eng::input::touchscreen();
    PointerFeed feed;
    feed.down(1, {160, 160});
    h.step();
    EXPECT_TRUE(feed.claimed_by_ui(1));
    EXPECT_TRUE(events().pointer_over_ui());
    EXPECT_EQ(touch.touch_count(), 0u);
    feed.move(1, {600, 500});  // leaving the UI does not hand the pointer to the game
    h.step();
    EXPECT_TRUE(events().pointer_over_ui(1)) << "held since a press on the UI";
    EXPECT_EQ(touch.touch_count(), 0u);
    feed.up(1, {600, 500});
    h.step();
    // The touchscreen never saw the press, so it must not report a release either.
    EXPECT_FALSE(touch.primary_press().went_up);
    EXPECT_FALSE(events().pointer_over_ui());

    feed.down(2, {600, 500});  // outside the UI: the game steers
    // Both events arrive in one frame, so the touch goes down and already reports the moved
    // position.
    feed.move(2, {650, 500});
    h.step();
    EXPECT_FALSE(feed.claimed_by_ui(2));
    EXPECT_TRUE(touch.primary_press().went_down);
    EXPECT_EQ(touch.primary_position(), glm::vec2(650, 500));
    feed.move(2, {160, 160});  // a steering touch passing over a button stays the game's
    feed.up(2, {160, 160});
    h.step();
    h.step();
    // The button saw no press, so a release over it is no click.
    EXPECT_EQ(clicks(), 0);
    EXPECT_FALSE(touch.primary_press().held);
}

TEST_F(Ui, MouseHoverCountsAsOverUiAndCancelledPressesDoNotClick) {
    constexpr auto mouse = eng::input::Touchscreen::mouse_touch_id;
    PointerFeed feed;
    // Nothing is pressed; hovering alone counts as being over the UI.
    feed.move(mouse, {160, 160});
    h.step();
    EXPECT_TRUE(events().pointer_over_ui());
    // Outside the panel, where just the veil lies.
    feed.move(mouse, {700, 50});
    h.step();
    EXPECT_FALSE(events().pointer_over_ui());

    feed.down(mouse, {160, 160});
    h.step();
    // The pointer is still over the button, so a plain release here would have clicked it;
    // cancelling ends the press without that.
    feed.cancel_all();
    h.step();
    EXPECT_EQ(clicks(), 0);
    EXPECT_FALSE(object("Button").get_component<eng::ui::Button>()->is_pressed());
}

}  // namespace
