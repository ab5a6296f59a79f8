/*
 * Loads a small scene from JSON text, sends pointer input to the event system and compares the
 * order in which a card's event trigger reacts. The trigger is exercised by two routes: callbacks
 * authored in the scene, which call methods of a recording component by their registered names,
 * and listeners added in code, which receive the pointer event itself. The fixture sets the screen
 * size and builds the scene before a test sends input. The tests step the world after their input
 * and before they compare the records.
 */
#include "engine/ui/event_trigger.h"

#include <string>
#include <vector>

#include "engine/data/asset_database.h"
#include "engine/data/fields.h"
#include "engine/event/method_registry.h"
#include "ui_fixture.h"

namespace uitest {

/// Writes down the authored calls it gets.
class Journal : public eng::Component {
public:
    // Appended to in call order, and the tests compare the whole vector, so a repeated, missing or
    // misplaced call fails them.
    std::vector<std::string> seen;
    void Entered() { seen.push_back("enter"); }
    void Left() { seen.push_back("exit"); }
    void Pressed() { seen.push_back("down"); }
    void Clicked() { seen.push_back("click"); }
};

}  // namespace uitest

// The string is the type name that the scene's "type" field uses, and the exposed method names
// below match its "method" strings. Renaming one side alone breaks the authored callbacks.
WK_COMPONENT(uitest::Journal, "UiTest.Journal") {}
WK_EXPOSE(uitest::Journal, Entered);
WK_EXPOSE(uitest::Journal, Left);
WK_EXPOSE(uitest::Journal, Pressed);
WK_EXPOSE(uitest::Journal, Clicked);

namespace {

using eng::ui::TriggerType;
constexpr auto mouse = eng::input::Touchscreen::mouse_touch_id;

// A card at [100, 300) × [100, 200) with a trigger, holding an icon at [110, 150) × [110, 150).
const char* kScene = R"({"scene": "Triggers", "objects": [
  {"id": "journal", "name": "Journal", "components": [{"type": "UiTest.Journal"}]},
  {"name": "Canvas", "components": [{"type": "Engine.UI.Canvas"}, {"type": "Engine.UI.RectTransform"}],
   "children": [
    {"name": "Card", "components": [
       {"type": "Engine.UI.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [100, 100], "sizeDelta": [200, 100]}},
       {"type": "Engine.UI.Image"},
       {"type": "Engine.UI.EventTrigger", "fields": {"triggers": [
         {"eventID": "pointerEnter", "callback": [{"target": {"$ref": "journal"}, "method": "Entered"}]},
         {"eventID": "pointerExit", "callback": [{"target": {"$ref": "journal"}, "method": "Left"}]},
         {"eventID": "pointerDown", "callback": [{"target": {"$ref": "journal"}, "method": "Pressed"}]},
         {"eventID": "pointerClick", "callback": [{"target": {"$ref": "journal"}, "method": "Clicked"}]}]}}],
     "children": [
      {"name": "Icon", "components": [
         {"type": "Engine.UI.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [10, 10], "sizeDelta": [40, 40]}},
         {"type": "Engine.UI.Image", "fields": {"sprite": "coin"}}]}]}]}]})";

// The database is built from the harness's world, so the harness must stay declared before it:
// members are initialised in order of declaration.
struct Triggers : ::testing::Test {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    void SetUp() override {
        eng::input::screen().set_size(800, 600);
        db.load_texts({{"triggers.json", kScene}});
        // The name matches the "scene" value inside the text, not the file name it was loaded
        // under.
        db.build_scene("Triggers");
    }
    eng::ui::EventSystem& events() { return eng::ui::EventSystem::current(); }
    // Looks the component up afresh and dereferences it unchecked, so the scene must already be
    // built. It returns a reference so that a test can clear the record between two parts.
    std::vector<std::string>& seen() { return h.world().find_by_name("Journal")->get_component<uitest::Journal>()->seen; }
    eng::ui::EventTrigger& trigger() { return *h.world().find_by_name("Card")->get_component<eng::ui::EventTrigger>(); }
};

TEST_F(Triggers, AuthoredEntriesRunOnTheirEventsAndHoveringAChildIsNoExit) {
    // Starts outside the card, whose left edge is at x = 100, so the next move is a real entering.
    events().pointer_move(mouse, {50, 50});
    events().pointer_move(mouse, {200, 150});  // onto the card
    events().pointer_move(mouse, {120, 120});  // onto its icon: still over the card
    // The press lands on the icon, which has no trigger of its own. The card's trigger still gets
    // the down and the click because it sits on the icon's parent.
    events().pointer_down(mouse, {120, 120});
    events().pointer_up(mouse, {120, 120});
    events().pointer_move(mouse, {500, 150});  // off
    h.step();
    EXPECT_EQ(seen(), (std::vector<std::string>{"enter", "down", "click", "exit"}));

    seen().clear();
    // No move comes first, so the press alone must give "enter" before "down", and the lift
    // "click" before "exit".
    events().pointer_down(7, {200, 150});  // a finger lands and lifts: enters and leaves
    events().pointer_up(7, {200, 150});
    h.step();
    EXPECT_EQ(seen(), (std::vector<std::string>{"enter", "down", "click", "exit"}));
}

TEST_F(Triggers, CodeListenersAreToldThePointerEventOfTheirKind) {
    std::vector<std::string> got;
    // The drag begins when the pointer is already at x = 175, yet the press position must still
    // read 150, where the finger went down.
    trigger().add_listener(TriggerType::begin_drag, [&](const eng::ui::PointerEvent& e) {
        got.push_back("begin from " + std::to_string(int(e.press_position.x)));
    });
    // The delta counts from the previous pointer position, not from the press: 155 - 150 = 5, then
    // 175 - 155 = 20. The casts to int keep decimals out of the expected strings.
    trigger().add_listener(TriggerType::drag, [&](const eng::ui::PointerEvent& e) {
        got.push_back("drag " + std::to_string(int(e.delta.x)) + (e.dragging ? " dragging" : ""));
    });
    trigger().add_listener(TriggerType::end_drag, [&](const eng::ui::PointerEvent&) { got.push_back("end"); });
    events().pointer_down(1, {150, 150});
    events().pointer_move(1, {155, 150});   // under the threshold: a drag move, no drag yet
    // Now 25 pixels from the press, which is over the threshold. The same move reports the
    // beginning first and then a drag with its dragging flag set.
    events().pointer_move(1, {175, 150});
    events().pointer_up(1, {175, 150});
    h.step();
    EXPECT_EQ(got, (std::vector<std::string>{"drag 5", "begin from 150", "drag 20 dragging", "end"}));
    EXPECT_EQ(seen(), (std::vector<std::string>{"enter", "down", "click", "exit"}))
        << "released over the card it went down on, and nothing else took the drag: a click";

    trigger().remove_all_listeners();
    got.clear();
    events().pointer_down(1, {150, 150});
    // A move of 40 pixels is more than the 25 that began a drag above, so a listener that was
    // still attached would have written something.
    events().pointer_move(1, {190, 150});
    h.step();
    EXPECT_TRUE(got.empty());
}

}  // namespace
