/*
 * Routes each window event to the keyboard device, the mouse device and the pointer feed. The left
 * mouse button travels two ways, as a mouse button and as a pointer press, while fingers go to the
 * pointer feed alone. The overlay flags are read as each event is fed, so set_overlay_capture has
 * to run before the events it should affect.
 */
#include "engine/window/input_feed.h"

#include "engine/input/devices.h"

namespace eng::window {
namespace {

constexpr ui::PointerId mouse_pointer = input::Touchscreen::mouse_touch_id;

}  // namespace

// Letters and digits are mapped by their distance from the first of the run, so both enums must
// keep them contiguous and in the same order. Key::c is 2 past Key::a and becomes the key 2 past
// input::Key::a.
std::optional<input::Key> to_input_key(Key key) {
    const int k = static_cast<int>(key);
    if (k >= static_cast<int>(Key::a) && k <= static_cast<int>(Key::z))
        return static_cast<input::Key>(static_cast<int>(input::Key::a) + (k - static_cast<int>(Key::a)));
    if (k >= static_cast<int>(Key::digit_0) && k <= static_cast<int>(Key::digit_9))
        return static_cast<input::Key>(static_cast<int>(input::Key::digit0) + (k - static_cast<int>(Key::digit_0)));
    switch (key) {
        case Key::up: return input::Key::up_arrow;
        case Key::down: return input::Key::down_arrow;
        case Key::left: return input::Key::left_arrow;
        case Key::right: return input::Key::right_arrow;
        case Key::escape: return input::Key::escape;
        case Key::space: return input::Key::space;
        case Key::shift: return input::Key::left_shift;
        default: return std::nullopt;
    }
}

// The old setting is read in the initialiser, before the body overwrites it, so the destructor can
// put it back. With mirroring left on, one left press could reach the touchscreen both from the
// mouse and from the pointer feed.
InputFeed::InputFeed() : restore_mirror_(input::mouse_drives_primary_touch()) {
    input::set_mouse_drives_primary_touch(false);
}

InputFeed::~InputFeed() { input::set_mouse_drives_primary_touch(restore_mirror_); }

void InputFeed::feed(const Event& e, glm::ivec2 drawable) {
    const glm::vec2 size{static_cast<float>(drawable.x), static_cast<float>(drawable.y)};
    input::Mouse& mouse = input::mouse();
    switch (e.type) {
        case EventType::key_down:
            // Repeats are dropped so that a held key counts as one press.
            if (overlay_keyboard_ || e.repeat) break;
            if (auto k = to_input_key(e.key)) input::keyboard().press(*k);
            break;
        case EventType::key_up:
            if (auto k = to_input_key(e.key)) input::keyboard().release(*k);
            break;
        case EventType::mouse_motion:
            // A drag that began before the overlay took the pointer keeps moving; other motion is
            // dropped.
            if (overlay_pointer_ && !pointers_.is_down(mouse_pointer)) break;
            mouse.move_to(e.position);
            pointers_.move(mouse_pointer, e.position);
            break;
        case EventType::mouse_down:
            if (overlay_pointer_) break;
            mouse.move_to(e.position);
            if (e.button == MouseButton::left) {
                mouse.press(input::MouseButton::left);
                pointers_.down(mouse_pointer, e.position);
            } else if (e.button == MouseButton::right) {
                mouse.press(input::MouseButton::right);
            }
            break;
        case EventType::mouse_up:
            // No capture check here: a button pressed before the overlay took over would otherwise
            // stay down.
            mouse.move_to(e.position);
            if (e.button == MouseButton::left) {
                mouse.release(input::MouseButton::left);
                pointers_.up(mouse_pointer, e.position);
            } else if (e.button == MouseButton::right) {
                mouse.release(input::MouseButton::right);
            }
            break;
        case EventType::mouse_wheel:
            if (!overlay_pointer_) pointers_.scroll(mouse_pointer, e.position, e.delta);
            break;
        case EventType::finger_down:
            // Finger positions are fractions of the drawable: 0.5 across a width of 1280 is pixel
            // 640.
            if (!overlay_pointer_) pointers_.down(e.finger, e.position * size);
            break;
        case EventType::finger_motion:
            pointers_.move(e.finger, e.position * size);
            break;
        case EventType::finger_up:
            pointers_.up(e.finger, e.position * size);
            break;
        case EventType::focus_lost: release_all(); break;
        case EventType::quit:
        case EventType::focus_gained:
        case EventType::resized: break;
    }
}

void InputFeed::release_all() {
    input::keyboard().release_all();
    input::mouse().release(input::MouseButton::left);
    input::mouse().release(input::MouseButton::right);
    pointers_.cancel_all();
}

}  // namespace eng::window
