/*
 * Collects pointer and button input between frames, reports it as injections and publishes the
 * result in `latch()`. While a touchscreen is attached, left-button changes and drags are
 * forwarded to it immediately as one touch, ahead of that latch.
 */
#include "engine/input/mouse.h"

#include "engine/input/injection_journal.h"
#include "engine/input/touchscreen.h"

namespace eng::input {

void Mouse::move_to(glm::vec2 position) {
    report_injection({.kind = InjectionKind::mouse_move, .at = position});
    pending_position_ = position;
    if (mirror_ && buttons_[index(MouseButton::left)].down_now()) {
        mirror_->move_touch(Touchscreen::mouse_touch_id, position);
    }
}

void Mouse::press(MouseButton button) {
    report_injection({.kind = InjectionKind::mouse_press, .code = static_cast<int>(button)});
    ButtonLatch& latch = buttons_[index(button)];
    // Tested before `latch.press()`, so that a repeated press begins no second touch.
    if (mirror_ && button == MouseButton::left && !latch.down_now()) {
        mirror_->begin_touch(Touchscreen::mouse_touch_id, pending_position_);
    }
    latch.press();
}

void Mouse::release(MouseButton button) {
    report_injection({.kind = InjectionKind::mouse_release, .code = static_cast<int>(button)});
    ButtonLatch& latch = buttons_[index(button)];
    if (mirror_ && button == MouseButton::left && latch.down_now()) {
        mirror_->end_touch(Touchscreen::mouse_touch_id, pending_position_);
    }
    latch.release();
}

void Mouse::set_touch_mirror(Touchscreen* target) {
    if (target == mirror_) return;
    const bool left_down = buttons_[index(MouseButton::left)].down_now();
    // The old target loses its touch before the pointer changes, or the touch would stay down on a
    // screen the mouse no longer drives.
    if (mirror_ && left_down) mirror_->cancel_touch(Touchscreen::mouse_touch_id);
    mirror_ = target;
    if (mirror_ && left_down) mirror_->begin_touch(Touchscreen::mouse_touch_id, pending_position_);
}

void Mouse::latch() {
    // Must precede the position update: moving from 10 to a pending 14 gives 4 here, but 0
    // afterwards.
    delta_ = pending_position_ - position_;
    position_ = pending_position_;
    for (ButtonLatch& b : buttons_)
        b.latch();
}

}  // namespace eng::input
