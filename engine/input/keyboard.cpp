/*
 * Releases or latches the whole keyboard at once, a mass release being reported as one injection
 * and not one per key.
 */
#include "engine/input/keyboard.h"

namespace eng::input {

void Keyboard::release_all() {
    report_injection({.kind = InjectionKind::keys_released});
    for (ButtonLatch& key : keys_)
        key.release();
}

void Keyboard::latch() {
    for (ButtonLatch& key : keys_)
        key.latch();
}

}  // namespace eng::input
