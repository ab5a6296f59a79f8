/*
 * Exercises loading an input action asset from JSON and then driving it with simulated devices.
 * One valid document serves the whole suite: some tests look up its maps, actions, bindings and
 * schemes, others enable its actions, feed the shared keyboard, stick or touchscreen and advance a
 * frame before reading the result. The refusal test edits that same document one piece at a time
 * and compares the error text. Device changes have to be made before frame(), because the tests
 * read values and phases only after the update.
 */
#include "engine/input/input_action_asset.h"

#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/input/devices.h"
#include "engine/input/input_error.h"
#include "engine/input/input_system.h"
#include "engine/input/on_screen_control.h"

namespace {

using eng::input::ActionPhase;
using eng::input::InputActionAsset;
using eng::input::InputActionError;

// The platform action map: movement from keys (PC) or a virtual stick (Mobile), and a main button.
constexpr const char* platform_actions = R"json({
    "name": "PlataformInputActions",
    "maps": [
        {
            "name": "Default",
            "id": "6c1f0a52-8d3e-4b7a-9e21-0f5d2c7a1b01",
            "actions": [
                {
                    "name": "Movement",
                    "type": "Button",
                    "id": "a3b5e7c9-1d2f-4a6b-8c0e-2f4a6b8c0e11",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                },
                {
                    "name": "MainButtonPress",
                    "type": "Button",
                    "id": "b4c6d8e0-2e3f-4b7c-9d1f-3a5b7c9d1f22",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                }
            ],
            "bindings": [
                {"name": "Joystick", "id": "c0000001-0000-4000-8000-000000000001", "path": "2DVector(mode=2)",
                 "interactions": "", "processors": "", "groups": "", "action": "Movement",
                 "isComposite": true, "isPartOfComposite": false},
                {"name": "up", "id": "c0000001-0000-4000-8000-000000000002", "path": "<Joystick>/stick/up",
                 "interactions": "", "processors": "", "groups": "Mobile", "action": "Movement",
                 "isComposite": false, "isPartOfComposite": true},
                {"name": "down", "id": "c0000001-0000-4000-8000-000000000003", "path": "<Joystick>/stick/down",
                 "interactions": "", "processors": "", "groups": "Mobile", "action": "Movement",
                 "isComposite": false, "isPartOfComposite": true},
                {"name": "left", "id": "c0000001-0000-4000-8000-000000000004", "path": "<Joystick>/stick/left",
                 "interactions": "", "processors": "", "groups": "Mobile", "action": "Movement",
                 "isComposite": false, "isPartOfComposite": true},
                {"name": "right", "id": "c0000001-0000-4000-8000-000000000005", "path": "<Joystick>/stick/right",
                 "interactions": "", "processors": "", "groups": "Mobile", "action": "Movement",
                 "isComposite": false, "isPartOfComposite": true},
                {"name": "WASD", "id": "c0000001-0000-4000-8000-000000000006", "path": "2DVector",
                 "interactions": "", "processors": "", "groups": "", "action": "Movement",
                 "isComposite": true, "isPartOfComposite": false},
                {"name": "up", "id": "c0000001-0000-4000-8000-000000000007", "path": "<Keyboard>/w",
                 "interactions": "", "processors": "", "groups": "PC", "action": "Movement",
                 "isComposite": false, "isPartOfComposite": true},
                {"name": "down", "id": "c0000001-0000-4000-8000-000000000008", "path": "<Keyboard>/s",
                 "interactions": "", "processors": "", "groups": "PC", "action": "Movement",
                 "isComposite": false, "isPartOfComposite": true},
                {"name": "left", "id": "c0000001-0000-4000-8000-000000000009", "path": "<Keyboard>/a",
                 "interactions": "", "processors": "", "groups": "PC", "action": "Movement",
                 "isComposite": false, "isPartOfComposite": true},
                {"name": "right", "id": "c0000001-0000-4000-8000-000000000010", "path": "<Keyboard>/d",
                 "interactions": "", "processors": "", "groups": "PC", "action": "Movement",
                 "isComposite": false, "isPartOfComposite": true},
                {"name": "Arrows-KeyBoard", "id": "c0000001-0000-4000-8000-000000000011", "path": "2DVector",
                 "interactions": "", "processors": "", "groups": "", "action": "Movement",
                 "isComposite": true, "isPartOfComposite": false},
                {"name": "up", "id": "c0000001-0000-4000-8000-000000000012", "path": "<Keyboard>/upArrow",
                 "interactions": "", "processors": "", "groups": "PC", "action": "Movement",
                 "isComposite": false, "isPartOfComposite": true},
                {"name": "down", "id": "c0000001-0000-4000-8000-000000000013", "path": "<Keyboard>/downArrow",
                 "interactions": "", "processors": "", "groups": "PC", "action": "Movement",
                 "isComposite": false, "isPartOfComposite": true},
                {"name": "left", "id": "c0000001-0000-4000-8000-000000000014", "path": "<Keyboard>/leftArrow",
                 "interactions": "", "processors": "", "groups": "PC", "action": "Movement",
                 "isComposite": false, "isPartOfComposite": true},
                {"name": "right", "id": "c0000001-0000-4000-8000-000000000015", "path": "<Keyboard>/rightArrow",
                 "interactions": "", "processors": "", "groups": "PC", "action": "Movement",
                 "isComposite": false, "isPartOfComposite": true},
                {"name": "", "id": "c0000001-0000-4000-8000-000000000016", "path": "<Mouse>/leftButton",
                 "interactions": "", "processors": "", "groups": "PC", "action": "MainButtonPress",
                 "isComposite": false, "isPartOfComposite": false},
                {"name": "", "id": "c0000001-0000-4000-8000-000000000017",
                 "path": "<Touchscreen>/primaryTouch/tap", "interactions": "", "processors": "",
                 "groups": "Mobile", "action": "MainButtonPress", "isComposite": false, "isPartOfComposite": false}
            ]
        }
    ],
    "controlSchemes": [
        {
            "name": "PC",
            "bindingGroup": "PC",
            "devices": [
                {"devicePath": "<Keyboard>", "isOptional": false, "isOR": false},
                {"devicePath": "<Mouse>", "isOptional": true, "isOR": false}
            ]
        },
        {
            "name": "Mobile",
            "bindingGroup": "Mobile",
            "devices": [
                {"devicePath": "<Touchscreen>", "isOptional": false, "isOR": false},
                {"devicePath": "<Joystick>", "isOptional": true, "isOR": false}
            ]
        }
    ]
})json";

// Advances input by one step. Presses, touches and stick values set before this call are what the
// actions show after it, so each change that a test wants to observe separately needs a frame of
// its own.
void frame() {
    eng::input::begin_frame();
    eng::input::InputSystem::update();
}

TEST(InputActionAsset, PlatformDocumentParsesWithItsMapsBindingsAndSchemes) {
    auto asset = InputActionAsset::from_json(platform_actions);
    EXPECT_EQ(asset->name(), "PlataformInputActions");
    eng::input::InputActionMap& map = asset->get_map("Default");
    ASSERT_EQ(map.actions().size(), 2u);
    // The map counts raw records, composites and their parts alike: three composites with four
    // parts each make 15, and the two button bindings bring it to 17.
    ASSERT_EQ(map.bindings().size(), 17u);
    EXPECT_EQ(map.bindings()[16].path, "<Touchscreen>/primaryTouch/tap");
    EXPECT_EQ(map.bindings()[16].groups, std::vector<std::string>{"Mobile"});

    eng::input::InputAction& movement = map.get_action("Movement");
    EXPECT_EQ(movement.type(), eng::input::ActionType::button);
    EXPECT_TRUE(movement.initial_state_check());
    // Seen from the action, a composite and its four parts are a single binding, so the 15
    // Movement records shrink to 3.
    ASSERT_EQ(movement.bindings().size(), 3u);
    // The mode comes from the path: "2DVector(mode=2)" gives analog, and a plain "2DVector" falls
    // back to digital_normalized.
    EXPECT_EQ(movement.bindings()[0].mode, eng::input::CompositeMode::analog);
    EXPECT_EQ(movement.bindings()[1].mode, eng::input::CompositeMode::digital_normalized);
    // The index refers to the map's raw list: the stick composite is record 0 with parts 1 to 4,
    // WASD is 5 with parts 6 to 9, so the arrow keys' composite is record 10.
    EXPECT_EQ(movement.bindings()[2].record_index, 10u);
    // Holds although the action is declared as a button; the tests below rely on this when they
    // read a vec2 from it.
    EXPECT_TRUE(movement.produces_values());
    EXPECT_EQ(map.get_action("MainButtonPress").bindings().size(), 2u);

    // Schemes are indexed in document order, with PC at 0 and Mobile at 1; an unknown name gives
    // -1 instead of an error.
    EXPECT_EQ(asset->control_scheme_index("Mobile"), 1);
    EXPECT_EQ(asset->control_scheme_index("Console"), -1);
    const eng::input::ControlScheme* pc = asset->find_control_scheme("PC");
    ASSERT_NE(pc, nullptr);
    ASSERT_EQ(pc->devices.size(), 2u);
    EXPECT_EQ(pc->devices[1].device_path, "<Mouse>");
    EXPECT_TRUE(pc->devices[1].is_optional);
}

// The two kinds of lookup differ on a miss: find_* returns null so that the caller can test for
// it, while get_* throws InputActionError.
TEST(InputActionAsset, MissingMapOrActionIsReportedByName) {
    auto asset = InputActionAsset::from_json(platform_actions);
    EXPECT_EQ(asset->find_action("Default/Jump"), nullptr);
    EXPECT_EQ(asset->find_map("Gameplay"), nullptr);
    // A try block is used instead of EXPECT_THROW because the message matters too: it must quote
    // both the missing action and the map that was searched.
    try {
        asset->get_map("Default").get_action("Jump");
        FAIL() << "no error";
    } catch (const InputActionError& e) {
        EXPECT_NE(std::string(e.what()).find("'Jump'"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("'Default'"), std::string::npos) << e.what();
    }
    EXPECT_THROW(asset->get_map("Gameplay"), InputActionError);
}

TEST(InputActionAsset, PlatformMovementFollowsKeysAndVirtualStick) {
    auto asset = InputActionAsset::from_json(platform_actions);
    // The name carries no map prefix here, unlike "Default/Jump" above; both forms are accepted by
    // the lookups.
    eng::input::InputAction& movement = asset->get_action("Movement");
    asset->enable();

    eng::input::keyboard().press(eng::input::Key::w);
    eng::input::keyboard().press(eng::input::Key::d);
    frame();
    const glm::vec2 keys = movement.read_value_vec2();
    // Up and right together would be (1, 1) with length 1.414; the WASD composite normalises this
    // to about (0.707, 0.707), so a diagonal is no faster than a straight move.
    EXPECT_NEAR(glm::length(keys), 1.0f, 1e-6f);
    EXPECT_GT(keys.x, 0.0f);
    EXPECT_GT(keys.y, 0.0f);

    // Both keys must be up before the stick is read, otherwise the keyboard composite would still
    // hold a value and compete with the stick for the same action.
    eng::input::keyboard().release(eng::input::Key::w);
    eng::input::keyboard().release(eng::input::Key::d);
    eng::input::send_value_to_control(eng::input::default_stick_path, {0.5f, 0.0f});
    frame();
    // The stick composite is analog, so half a deflection stays 0.5 and is not stretched to length
    // 1. The comparison can be exact because 0.5 has an exact float representation.
    EXPECT_EQ(movement.read_value_vec2(), glm::vec2(0.5f, 0.0f));
}

TEST(InputActionAsset, TapStartsMainButtonAtTouchAndCancelsAtRelease) {
    auto asset = InputActionAsset::from_json(platform_actions);
    eng::input::InputAction& button = asset->get_action("MainButtonPress");
    // Collects phases in the order they are raised. Only started and canceled are registered, so
    // this test says nothing about whether performed is raised.
    std::vector<ActionPhase> phases;
    for (ActionPhase p : {ActionPhase::started, ActionPhase::canceled}) {
        button.add_callback(p, [&](const eng::input::CallbackContext& c) { phases.push_back(c.phase()); });
    }
    button.enable();
    // Keeps the mouse from acting as the primary touch, so that the touch sent below is its only
    // source.
    eng::input::set_mouse_drives_primary_touch(false);
    eng::input::touchscreen().begin_touch(3, {10, 10});
    frame();
    // The binding is a tap, yet started already comes while the finger is down, before it is known
    // whether a tap will result.
    EXPECT_EQ(phases, std::vector<ActionPhase>{ActionPhase::started});
    eng::input::touchscreen().end_touch(3, {10, 10});
    frame();
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ(phases, (std::vector<ActionPhase>{ActionPhase::started, ActionPhase::canceled}));
}

/// The platform document with one piece of text replaced.
std::string with(std::string_view from, std::string_view to) {
    std::string doc = platform_actions;
    // Only the first occurrence is replaced. The indices in the expected messages below depend on
    // this, and so on the order of the records in the document.
    const std::size_t at = doc.find(from);
    // ASSERT_NE cannot be used in a function that returns a value. If the text is absent the
    // failure is noted and the document comes back unchanged, so it would then also be reported as
    // accepted.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) doc.replace(at, from.size(), to);
    return doc;
}

// Each case breaks one thing and expects a message that locates it. For example, "action":
// "MainButtonPress" first occurs in the mouse binding, record 15, so the error names bindings[15].
// Likewise "path": "2DVector" with its closing quote skips the stick composite, whose path
// continues with "(mode=2)", and first matches WASD at record 5.
TEST(InputActionAsset, BrokenDocumentsAreRefusedNamingPathAndProblem) {
    struct Case {
        std::string doc;
        // A fragment that must occur somewhere in the error text, not the whole text; most cases
        // leave out the prefix with the source name.
        std::string message;
    };
    // The number 1e999 is well-formed JSON but exceeds the range of a double, which is why it has
    // a message of its own. Making the first composite a part leaves it with no composite before
    // it, which breaks the rule that parts follow their composite.
    const Case cases[] = {
        {"{\"maps\": [", "input actions 'platform.json': not valid JSON"},
        {"{\"maps\": [{\"name\": 1e999}]}", "input actions 'platform.json': not valid JSON: $.maps[0].name: number out of range"},
        {"[]", "input actions 'platform.json': expected an object, found array"},
        {"{\"name\": \"X\"}", "input actions 'platform.json': missing array \"maps\""},
        {with("\"path\": \"<Keyboard>/w\"", "\"path\": \"<Keyboard>/ww\""),
         "maps[0].bindings[6].path: unknown control \"<Keyboard>/ww\""},
        {with("\"type\": \"Button\"", "\"type\": \"Toggle\""),
         "maps[0].actions[0].type: unknown action type \"Toggle\""},
        {with("\"action\": \"MainButtonPress\"", "\"action\": \"Fire\""),
         "maps[0].bindings[15].action: no action \"Fire\" in map \"Default\""},
        {with("2DVector(mode=2)", "2DVector(mode=7)"),
         "maps[0].bindings[0].path: \"2DVector(mode=7)\": unknown parameter"},
        {with("\"path\": \"2DVector\"", "\"path\": \"1DAxis\""),
         "maps[0].bindings[5].path: unknown composite \"1DAxis\""},
        {with("\"isComposite\": true", "\"isComposite\": \"yes\""),
         "maps[0].bindings[0].isComposite: expected true or false, found string"},
        {with("\"name\": \"MainButtonPress\"", "\"name\": \"Movement\""),
         "maps[0].actions[1].name: a second action named \"Movement\""},
        {with("\"processors\": \"\"", "\"processors\": \"normalize\""),
         "maps[0].actions[0].processors: \"normalize\" is not supported"},
        {with("\"name\": \"up\"", "\"name\": \"forward\""),
         "maps[0].bindings[1].name: unknown composite part \"forward\""},
        {with("\"path\": \"<Joystick>/stick/up\"", "\"path\": \"<Joystick>/stick\""),
         "maps[0].bindings[1].path: a composite part needs a single-value control"},
        {with("\"isComposite\": true, \"isPartOfComposite\": false",
              "\"isComposite\": false, \"isPartOfComposite\": true"),
         "maps[0].bindings[0].isPartOfComposite: a composite part must follow a composite binding"},
        {with("\"devicePath\": \"<Keyboard>\", ", ""),
         "controlSchemes[0].devices[0]: missing string \"devicePath\""},
    };
    for (const Case& c : cases) {
        try {
            // The second argument is the source name that the messages quote, as in "input actions
            // 'platform.json'".
            InputActionAsset::from_json(c.doc, "platform.json");
            // ADD_FAILURE records the failure without leaving the test, so the remaining cases are
            // still tried.
            ADD_FAILURE() << "accepted; expected: " << c.message;
        } catch (const InputActionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << "got: " << e.what() << "\nexpected: " << c.message;
        }
    }
}

}  // namespace
