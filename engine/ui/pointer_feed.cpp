/*
 * Remembers the held pointers, each with the owner chosen when it went down, and sends later
 * events by that record instead of testing the UI again. down() adds a record, while up() and
 * cancel_all() remove it. Journaled events are reported before they are delivered, including moves
 * and releases that then reach nobody. The event system is looked up on each call and may be
 * absent.
 */
#include "engine/ui/pointer_feed.h"

#include <algorithm>

#include "engine/input/devices.h"
#include "engine/input/injection_journal.h"
#include "engine/platform/static_registry.h"
#include "engine/ui/event_system.h"

namespace eng::ui {

// The result points into the vector, so it holds only until a press is added or erased.
PointerFeed::Press* PointerFeed::find(PointerId id) {
    for (Press& p : presses_)
        if (p.id == id) return &p;
    return nullptr;
}

const PointerFeed::Press* PointerFeed::find(PointerId id) const {
    for (const Press& p : presses_)
        if (p.id == id) return &p;
    return nullptr;
}

bool PointerFeed::claimed_by_ui(PointerId id) const {
    const Press* p = find(id);
    return p && p->ui;
}

bool PointerFeed::is_down(PointerId id) const { return find(id) != nullptr; }

namespace {
// The static's initialiser runs once: it registers a callback that sets the count back to zero,
// and the comma operator then yields the starting 0.
int& feeds_made() {
    static int n = (static_registry::add([] { feeds_made() = 0; }), 0);
    return n;
}
}  // namespace

PointerFeed::PointerFeed() : journal_id_(feeds_made()++) {}

void PointerFeed::down(PointerId id, glm::vec2 screen) {
    // Without this release the list would hold two records for one id, and find() would only ever
    // see the first.
    if (find(id)) up(id, screen);  // reported as the up it is, before the down
    if (journaled) input::report_injection(
        {.kind = input::InjectionKind::pointer_down, .feed = journal_id_, .pointer = id, .at = screen});
    EventSystem* events = EventSystem::find();
    const bool ui = events && events->is_over_ui(screen);
    // Recorded before delivery, so is_down() and claimed_by_ui() already answer for this press
    // while its handlers run.
    presses_.push_back({id, ui});
    if (ui) events->pointer_down(id, screen);
    else input::touchscreen().begin_touch(id, screen);
}

void PointerFeed::move(PointerId id, glm::vec2 screen) {
    if (journaled) input::report_injection(
        {.kind = input::InjectionKind::pointer_move, .feed = journal_id_, .pointer = id, .at = screen});
    Press* p = find(id);
    EventSystem* events = EventSystem::find();
    if (!p) {
        // Only the mouse can hover; a move of any other pointer that is not held goes no further
        // than the journal.
        if (events && id == input::Touchscreen::mouse_touch_id) events->pointer_move(id, screen);
        return;
    }
    // A press owned by the UI stays away from the touchscreen even when the event system has gone;
    // its moves are then dropped.
    if (!p->ui) {
        input::touchscreen().move_touch(id, screen);
    } else if (events) {
        events->pointer_move(id, screen);
    }
}

void PointerFeed::scroll(PointerId id, glm::vec2 screen, glm::vec2 delta) {
    if (journaled)
        input::report_injection({.kind = input::InjectionKind::pointer_scroll,
                                 .feed = journal_id_,
                                 .pointer = id,
                                 .at = screen,
                                 .delta = delta});
    if (EventSystem* events = EventSystem::find()) events->pointer_scroll(id, screen, delta);
}

void PointerFeed::up(PointerId id, glm::vec2 screen) {
    if (journaled) input::report_injection(
        {.kind = input::InjectionKind::pointer_up, .feed = journal_id_, .pointer = id, .at = screen});
    Press* p = find(id);
    // A release without a press, such as a second up for the same id, is journaled but delivered
    // to nobody.
    if (!p) return;
    // Copied out because the erase below invalidates p. The record goes before delivery, so
    // handlers see the pointer as no longer held.
    const bool ui = p->ui;
    std::erase_if(presses_, [&](const Press& x) { return x.id == id; });
    if (!ui) {
        input::touchscreen().end_touch(id, screen);
    } else if (EventSystem* events = EventSystem::find()) {
        events->pointer_up(id, screen);
    }
}

void PointerFeed::cancel_all() {
    // One journal entry stands for all the held pointers; the single cancels are not reported.
    if (journaled) input::report_injection({.kind = input::InjectionKind::pointers_cancelled, .feed = journal_id_});
    EventSystem* events = EventSystem::find();
    // The records stay until the loop ends, so during these calls is_down() still reports the
    // pointers as held, unlike in up().
    for (const Press& p : presses_) {
        if (!p.ui) input::touchscreen().cancel_touch(p.id);
        else if (events) events->pointer_cancel(p.id);
    }
    presses_.clear();
}

}  // namespace eng::ui
