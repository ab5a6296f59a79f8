#pragma once
// Scenes steered through the game's touch path: the game's action document (content/input), a
// touch-drag strategy tuned per test, and the joystick manager that owns its run-time copy.
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/data/asset_database.h"
#include "engine/testing/harness.h"
#include "input/joystick_input_manager_new_input_system.h"

namespace test_support {

/// Loads the game's input assets (action document and strategies) from content/input.
inline void LoadGameInput(eng::AssetDatabase& db) { db.load_folder(std::string(WK_CONTENT_DIR) + "/input"); }

/// A touch-drag strategy on the game's touch actions; `extra` adds tuning fields ("\"inputDeadzone\": 0.02").
inline std::string JoystickStrategy(std::string_view id, std::string_view extra = "") {
    std::string s = R"({"id": ")" + std::string(id) +
                    R"(", "type": "Tarnwick.Inputs.JoystickMovementInputStrategy", "name": "TestJoystick",
      "fields": {"inputActionAsset": {"$asset": "touch-actions"}, "actionMapName": "Touch",
                 "touchContactActionName": "TouchContact", "touchPositionActionName": "TouchPosition",
                 "touchDeltaActionName": "TouchDelta")";
    if (!extra.empty()) s += ", " + std::string(extra);
    return s + "}}";
}

/// A scene object holding the joystick manager of `strategyId`.
inline std::string JoystickObject(std::string_view strategyId) {
    return R"({"name": "Joystick", "components": [{"type": "Tarnwick.Inputs.JoystickInputManagerNewInputSystem",
      "fields": {"dontDestroyOnLoad": false, "joystickMovementInputStrategy": {"$asset": ")" +
           std::string(strategyId) + R"("}}}]})";
}

/// The live joystick.
inline Tarnwick::Inputs::JoystickMovementInputStrategy& Joystick() {
    return *Tarnwick::Inputs::JoystickInputManagerNewInputSystem::Joystick();
}

/// Puts a finger down at `at` and holds it `offset` pixels away, so that the joystick's latest
/// move callback measured exactly that offset (each callback measures the position recorded by the
/// previous one).
inline void HoldAtOffset(eng::testing::Harness& h, glm::vec2 at, glm::vec2 offset) {
    h.touch_down(at);
    h.step();
    h.touch_move(at + offset);
    h.step();
    h.touch_move(at + offset + glm::vec2(0.0f, 0.5f));
    h.step();
}

}  // namespace test_support
