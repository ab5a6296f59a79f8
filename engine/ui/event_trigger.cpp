/*
 * Delivers a pointer event first to the trigger's authored calls, which are not passed the event,
 * and then to the listeners added by code, which are.
 */
#include "engine/ui/event_trigger.h"

#include "engine/data/fields.h"

namespace eng::ui {

void EventTrigger::add_listener(TriggerType type, std::function<void(const PointerEvent&)> listener) {
    listeners_.emplace_back(type, std::move(listener));
}

void EventTrigger::fire(TriggerType type, const PointerEvent& event) {
    for (TriggerEntry& entry : triggers)
        if (entry.event_id == type) entry.callback.invoke();
    // By index: a listener may add listeners; those are called from the next event on.
    for (std::size_t i = 0, n = listeners_.size(); i < n && i < listeners_.size(); ++i)
        if (listeners_[i].first == type) {
            // The listener is copied before the call because it may add or remove listeners, which
            // can reallocate or empty the vector while the function is still running; the loop
            // rechecks the size for the same reason.
            const auto listener = listeners_[i].second;
            listener(event);
        }
}

}  // namespace eng::ui

WK_ENUM_NAMES(eng::ui::TriggerType, "pointerEnter", "pointerExit", "pointerDown", "pointerUp", "pointerClick",
              "beginDrag", "drag", "endDrag", "scroll");
WK_RECORD(eng::ui::TriggerEntry, "Engine.UI.TriggerEntry") {
    f.field("eventID", &eng::ui::TriggerEntry::event_id);
    f.field("callback", &eng::ui::TriggerEntry::callback);
}
WK_COMPONENT(eng::ui::EventTrigger, "Engine.UI.EventTrigger") { f.field("triggers", &eng::ui::EventTrigger::triggers); }
