#pragma once
/// One callback a strategy added to an action, with the live asset the action belongs to, so that
/// it is removed only while that asset still lives.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/input/input_action.h"

namespace eng::input {
class InputActionAsset;
}

namespace Tarnwick::Inputs {

class InputActionDocument;

struct ActionSubscription {
    eng::input::InputActionAsset* asset = nullptr;
    eng::input::InputAction* action = nullptr;
    std::uint64_t token = 0;
};

/// Adds `callback` for `phase` to `action` (nothing when it is null) and records it in `list`.
void AddSubscription(std::vector<ActionSubscription>& list, eng::input::InputAction* action,
                     eng::input::ActionPhase phase, eng::input::ActionCallback callback);
/// Removes the last subscription of `list`, if `document` still holds the asset it was made on.
void RemoveLastSubscription(std::vector<ActionSubscription>& list, const eng::Ref<InputActionDocument>& document);
/// Removes every subscription of `list` likewise.
void RemoveAllSubscriptions(std::vector<ActionSubscription>& list, const eng::Ref<InputActionDocument>& document);

}  // namespace Tarnwick::Inputs
