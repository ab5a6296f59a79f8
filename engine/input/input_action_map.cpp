/*
 * Finds actions by name in document order and passes enable, disable and evaluate on to each
 * action. The asset fills actions_ and bindings_ after construction and calls evaluate() from its
 * own.
 */
#include "engine/input/input_action_map.h"

#include <fmt/format.h>

#include "engine/input/input_action_asset.h"
#include "engine/input/input_error.h"

namespace eng::input {

InputActionMap::InputActionMap(InputActionAsset& asset, std::string name, std::string id)
    : asset_(asset), name_(std::move(name)), id_(std::move(id)) {}

InputAction* InputActionMap::find_action(std::string_view name) const {
    for (const auto& a : actions_) {
        if (a->name() == name) return a.get();
    }
    return nullptr;
}

InputAction& InputActionMap::get_action(std::string_view name) const {
    if (InputAction* a = find_action(name)) return *a;
    throw InputActionError(
        fmt::format("input actions '{}': map '{}' has no action '{}'", asset_.name(), name_, name));
}

void InputActionMap::enable() {
    for (const auto& a : actions_)
        a->enable();
}

void InputActionMap::disable() {
    for (const auto& a : actions_)
        a->disable();
}

// One enabled action is enough, so a partly enabled map reports true and an empty one false.
bool InputActionMap::enabled() const {
    for (const auto& a : actions_) {
        if (a->enabled()) return true;
    }
    return false;
}

void InputActionMap::evaluate() {
    for (const auto& a : actions_) {
        // Tested before each action, not once, because a callback can run during any evaluation.
        if (asset_.disposed()) return;  // a callback disposed the asset
        a->evaluate();
    }
}

}  // namespace eng::input
