/*
 * Keeps a record of callbacks added to input actions so they can be taken off later. A record
 * stores raw pointers, which dangle once the document drops its asset, so removal first compares
 * assets.
 */
#include "input/action_subscription.h"

#include "engine/input/input_action_asset.h"
#include "engine/input/input_action_map.h"
#include "input/input_action_document.h"

namespace Tarnwick::Inputs {

void AddSubscription(std::vector<ActionSubscription>& list, eng::input::InputAction* action,
                     eng::input::ActionPhase phase, eng::input::ActionCallback callback) {
    if (action == nullptr) return;
    const std::uint64_t token = action->add_callback(phase, std::move(callback));
    list.push_back({&action->map().asset(), action, token});
}

namespace {
void Remove(const ActionSubscription& s, const eng::Ref<InputActionDocument>& document) {
    const InputActionDocument* doc = document.get();
    // Compares addresses before touching s.action, since an action of a replaced asset must not be
    // dereferenced.
    if (doc != nullptr && doc->BuiltAsset() == s.asset && s.asset != nullptr) s.action->remove_callback(s.token);
}
}  // namespace

void RemoveLastSubscription(std::vector<ActionSubscription>& list, const eng::Ref<InputActionDocument>& document) {
    if (list.empty()) return;
    Remove(list.back(), document);
    // The record goes even when its asset is gone.
    list.pop_back();
}

void RemoveAllSubscriptions(std::vector<ActionSubscription>& list, const eng::Ref<InputActionDocument>& document) {
    for (const ActionSubscription& s : list) Remove(s, document);
    list.clear();
}

}  // namespace Tarnwick::Inputs
