/*
 * Turns finger events that arrive at any moment into one consistent set of touches per frame.
 * Injections only edit `pending_`; `latch()` then carries them into `touches_` and finally picks
 * the primary touch from the result. A serial number, unique to each contact, links a pending
 * entry to its latched touch, because ids can be reused. `touches_` and `slots_` are parallel
 * arrays, so entries must be added and erased in both at the same index.
 */
#include "engine/input/touchscreen.h"

#include <algorithm>

namespace eng::input {
namespace {
constexpr std::size_t npos = static_cast<std::size_t>(-1);

bool in_contact(TouchPhase phase) {
    return phase != TouchPhase::ended && phase != TouchPhase::canceled;
}
}  // namespace

std::string_view touch_phase_name(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::began:
            return "began";
        case TouchPhase::moved:
            return "moved";
        case TouchPhase::stationary:
            return "stationary";
        case TouchPhase::ended:
            return "ended";
        case TouchPhase::canceled:
            return "canceled";
    }
    return "began";
}

// Skips entries that already have an end, so an id that lifts and comes down again before the next
// latch gets a fresh entry beside the old one.
Touchscreen::Pending* Touchscreen::find_pending(TouchId id) {
    for (Pending& p : pending_) {
        if (p.id == id && p.end == End::none) return &p;
    }
    return nullptr;
}

std::size_t Touchscreen::find_slot(std::uint64_t serial) const {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].serial == serial) return i;
    }
    return npos;
}

void Touchscreen::begin_touch(TouchId id, glm::vec2 position) {
    if (Pending* p = find_pending(id)) {
        p->position = position;
        return;
    }
    // Decided once, at the start of the contact: a second finger does not become primary later,
    // even if the first one lifts and leaves it alone.
    const bool alone =
        std::none_of(pending_.begin(), pending_.end(), [](const Pending& p) { return p.end == End::none; });
    pending_.push_back({id, next_serial_++, position, position, End::none, alone});
}

void Touchscreen::move_touch(TouchId id, glm::vec2 position) {
    if (Pending* p = find_pending(id)) p->position = position;
}

void Touchscreen::end_touch(TouchId id, glm::vec2 position) {
    if (Pending* p = find_pending(id)) {
        p->position = position;
        p->end = End::ended;
    }
}

void Touchscreen::cancel_touch(TouchId id) {
    if (Pending* p = find_pending(id)) p->end = End::canceled;
}

void Touchscreen::cancel_all() {
    for (Pending& p : pending_) {
        if (p.end == End::none) p.end = End::canceled;
    }
}

const Touch* Touchscreen::find_touch(TouchId id) const {
    // Prefer the touch in contact: an ended touch and a new one may share an id for one frame.
    const Touch* ended = nullptr;
    for (const Touch& t : touches_) {
        if (t.id != id) continue;
        if (in_contact(t.phase)) return &t;
        ended = &t;
    }
    return ended;
}

void Touchscreen::latch() {
    // Touches that ended in the previous frame are gone now.
    for (std::size_t i = touches_.size(); i-- > 0;) {
        // Walking backwards keeps the indexes still to be visited valid after an erase.
        if (!in_contact(touches_[i].phase)) {
            touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
            slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (std::size_t i = 0; i < pending_.size();) {
        const Pending& p = pending_[i];
        const std::size_t slot = find_slot(p.serial);
        if (slot == npos) {
            // First frame of the touch; an end injected in the same frame shows at the next latch.
            touches_.push_back({p.id, TouchPhase::began, p.position, glm::vec2(0.0f), p.start_position});
            slots_.push_back({p.serial, p.may_be_primary});
            // The entry stays pending even if it already has an end. A tap that fits in one frame
            // is therefore found by its serial at the next latch and takes the ended branch there.
            ++i;
            continue;
        }
        Touch& t = touches_[slot];
        // Needs the old `t.position`, so it comes before the assignment below.
        t.delta = p.position - t.position;
        t.position = p.position;
        if (p.end != End::none) {
            t.phase = p.end == End::ended ? TouchPhase::ended : TouchPhase::canceled;
            // The erase invalidates `p`, so its end was read first; `i` stays put because the next
            // entry moves into this index.
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        t.phase = t.delta != glm::vec2(0.0f) ? TouchPhase::moved : TouchPhase::stationary;
        ++i;
    }
    latch_primary();
}

void Touchscreen::latch_primary() {
    const bool was_held = primary_press_.held;
    primary_delta_ = glm::vec2(0.0f);
    if (primary_serial_ != 0) {
        // The lookup cannot give `npos`: the primary was in contact at the previous latch, so its
        // slot survived the cleanup, and the serial is cleared below as soon as the touch ends.
        const Touch& t = touches_[find_slot(primary_serial_)];
        primary_position_ = t.position;
        primary_delta_ = t.delta;
        if (!in_contact(t.phase)) primary_serial_ = 0;
    } else {
        // A finger that came down alone becomes primary; when the previous primary lifted in the
        // same frame, it takes over at the next latch so that the release is seen first.
        for (std::size_t i = 0; i < touches_.size(); ++i) {
            if (slots_[i].may_be_primary && in_contact(touches_[i].phase)) {
                primary_serial_ = slots_[i].serial;
                primary_position_ = touches_[i].position;
                break;
            }
        }
    }
    const bool held = primary_serial_ != 0;
    // The edges come from comparing with the previous latch: held then not held gives went_up, and
    // the reverse gives went_down.
    primary_press_ = {held, held && !was_held, !held && was_held};
}

}  // namespace eng::input
