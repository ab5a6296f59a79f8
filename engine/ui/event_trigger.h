#pragma once
/// Turns the pointer events of its object into authored events: each entry names a kind of event
/// and a list of calls, e.g.
///
///   {"type": "Engine.UI.EventTrigger", "fields": {"triggers": [
///       {"eventID": "pointerEnter", "callback": [{"target": {"$ref": "hint"}, "method": "Show"}]},
///       {"eventID": "pointerExit",  "callback": [{"target": {"$ref": "hint"}, "method": "Hide"}]}]}}
///
/// Kinds: pointerEnter, pointerExit, pointerDown, pointerUp, pointerClick, beginDrag, drag,
/// endDrag, scroll. Code adds listeners that are told the pointer event. Like every handler it
/// takes the events it handles from handlers above it (a trigger inside a button takes the
/// button's clicks).
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/event/bound_event.h"
#include "engine/ui/pointer_handlers.h"

namespace eng::ui {

enum class TriggerType : std::uint8_t {
    pointer_enter, pointer_exit, pointer_down, pointer_up, pointer_click, begin_drag, drag, end_drag, scroll
};

/// One authored entry.
struct TriggerEntry {
    TriggerType event_id = TriggerType::pointer_click;
    /// Authored calls only: code listens through `EventTrigger::add_listener`.
    BoundEvent<> callback;

    TriggerEntry() = default;
    // Lists of entries move their authored calls (an event's run-time listeners cannot move).
    TriggerEntry(TriggerEntry&& other) noexcept : event_id(other.event_id) { callback.calls = std::move(other.callback.calls); }
    TriggerEntry& operator=(TriggerEntry&& other) noexcept {
        event_id = other.event_id;
        callback.calls = std::move(other.callback.calls);
        return *this;
    }
};

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler {
public:
    std::vector<TriggerEntry> triggers;

    /// Calls `listener` with each event of kind `type`, after the authored calls.
    void add_listener(TriggerType type, std::function<void(const PointerEvent&)> listener);
    /// Removes the listeners added by code (authored entries stay).
    void remove_all_listeners() { listeners_.clear(); }

    void on_pointer_enter(const PointerEvent& e) override { fire(TriggerType::pointer_enter, e); }
    void on_pointer_exit(const PointerEvent& e) override { fire(TriggerType::pointer_exit, e); }
    void on_pointer_down(const PointerEvent& e) override { fire(TriggerType::pointer_down, e); }
    void on_pointer_up(const PointerEvent& e) override { fire(TriggerType::pointer_up, e); }
    void on_pointer_click(const PointerEvent& e) override { fire(TriggerType::pointer_click, e); }
    void on_begin_drag(const PointerEvent& e) override { fire(TriggerType::begin_drag, e); }
    void on_drag(const PointerEvent& e) override { fire(TriggerType::drag, e); }
    void on_end_drag(const PointerEvent& e) override { fire(TriggerType::end_drag, e); }
    void on_scroll(const PointerEvent& e) override { fire(TriggerType::scroll, e); }

private:
    void fire(TriggerType type, const PointerEvent& event);
    std::vector<std::pair<TriggerType, std::function<void(const PointerEvent&)>>> listeners_;
};

}  // namespace eng::ui
