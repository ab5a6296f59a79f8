/*
 * Translates SDL events into the engine's plain events, appending at most one for each. Events of
 * other windows, mouse events that SDL makes up from touches, and kinds without a counterpart add
 * nothing. Mouse positions become drawable pixels and finger positions stay fractions of the
 * window, both with y growing upwards where SDL's grows downwards. The caller supplies the
 * window's id and sizes through `EventContext`, so nothing is kept between calls.
 */
#include "engine/window/sdl_events.h"

namespace eng::window {
namespace {

// Drawable pixels per screen unit on each axis: a window 800 wide with a drawable of 1600 gives 2.
// A zero window size gives 1 instead of dividing by zero.
glm::vec2 pixel_scale(const EventContext& context) {
    return {context.window_size.x > 0 ? float(context.drawable_size.x) / context.window_size.x : 1.0f,
            context.window_size.y > 0 ? float(context.drawable_size.y) / context.window_size.y : 1.0f};
}

/// Window coordinates (top-left origin, screen units) → centre of the drawable pixel, bottom-left
/// origin.
glm::vec2 to_pixels(const EventContext& context, int x, int y) {
    // The half unit aims at the middle of the unit that was hit. With a scale of 2 and a drawable
    // height of 1200, the top-left position (0, 0) becomes (1, 1199).
    const glm::vec2 scale = pixel_scale(context);
    return {(float(x) + 0.5f) * scale.x,
            float(context.drawable_size.y) - (float(y) + 0.5f) * scale.y};
}

MouseButton button_from_sdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return MouseButton::left;
        case SDL_BUTTON_MIDDLE: return MouseButton::middle;
        case SDL_BUTTON_RIGHT: return MouseButton::right;
        default: return MouseButton::other;
    }
}

// SDL uses id 0 for events tied to no window; those are accepted as well.
bool ours(const EventContext& context, Uint32 window_id) {
    return window_id == 0 || window_id == context.window_id;
}

void window_event(const SDL_WindowEvent& event, const EventContext& context, std::vector<Event>& out) {
    if (!ours(context, event.windowID)) {
        return;
    }
    Event e;
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: e.type = EventType::focus_lost; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: e.type = EventType::focus_gained; break;
        // SDL sends this for size changes made by the user and by the program alike. The size
        // comes from the context because the event's own numbers are in screen units, so the
        // context must already hold the new drawable size.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            e.type = EventType::resized;
            e.size = context.drawable_size;
            break;
        default: return;
    }
    out.push_back(e);
}

}  // namespace

// The range arithmetic relies on `Key::a` onwards and `Key::digit_1` onwards being declared in the
// same unbroken order as the scancodes: C is two after A in both, giving `Key::a` + 2.
Key key_from_scancode(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return static_cast<Key>(static_cast<int>(Key::a) + (scancode - SDL_SCANCODE_A));
    }
    // The scancodes run 1..9 then 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return static_cast<Key>(static_cast<int>(Key::digit_1) + (scancode - SDL_SCANCODE_1));
    }
    switch (scancode) {
        case SDL_SCANCODE_0: return Key::digit_0;
        case SDL_SCANCODE_UP: return Key::up;
        case SDL_SCANCODE_DOWN: return Key::down;
        case SDL_SCANCODE_LEFT: return Key::left;
        case SDL_SCANCODE_RIGHT: return Key::right;
        case SDL_SCANCODE_ESCAPE: return Key::escape;
        case SDL_SCANCODE_SPACE: return Key::space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::enter;
        case SDL_SCANCODE_TAB: return Key::tab;
        case SDL_SCANCODE_BACKSPACE: return Key::backspace;
        // Left and right variants share one key, as do Return and keypad Enter, so later code
        // cannot tell them apart.
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT: return Key::shift;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL: return Key::control;
        case SDL_SCANCODE_GRAVE: return Key::backquote;
        default: return Key::unknown;
    }
}

// Cases that `break` reach the single `push_back` at the end; those that `return` leave `out` as
// it is, apart from window events, which `window_event` appends itself.
void translate_event(const SDL_Event& event, const EventContext& context, std::vector<Event>& out) {
    Event e;
    switch (event.type) {
        case SDL_QUIT:
            e.type = EventType::quit;
            break;
        case SDL_WINDOWEVENT:
            window_event(event.window, context, out);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!ours(context, event.key.windowID)) {
                return;
            }
            e.type = event.type == SDL_KEYDOWN ? EventType::key_down : EventType::key_up;
            e.key = key_from_scancode(event.key.keysym.scancode);
            e.repeat = event.key.repeat != 0;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also report a touch as a mouse event under this id. Dropping it keeps one
            // touch from arriving both as a finger and as a mouse; motion and wheel do the same.
            if (event.button.which == SDL_TOUCH_MOUSEID || !ours(context, event.button.windowID)) {
                return;
            }
            e.type = event.type == SDL_MOUSEBUTTONDOWN ? EventType::mouse_down : EventType::mouse_up;
            e.button = button_from_sdl(event.button.button);
            e.position = to_pixels(context, event.button.x, event.button.y);
            break;
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID || !ours(context, event.motion.windowID)) {
                return;
            }
            const glm::vec2 scale = pixel_scale(context);
            e.type = EventType::mouse_motion;
            e.position = to_pixels(context, event.motion.x, event.motion.y);
            // A difference needs no half-unit or height offset, only scale and sign: at scale 2, a
            // move of 3 units down gives -6.
            e.delta = {float(event.motion.xrel) * scale.x, -float(event.motion.yrel) * scale.y};
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID || !ours(context, event.wheel.windowID)) {
                return;
            }
            // A flipped wheel reports its values negated; multiplying by -1 brings them back to
            // the usual direction.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            e.type = EventType::mouse_wheel;
            e.position = to_pixels(context, event.wheel.mouseX, event.wheel.mouseY);
            e.delta = {event.wheel.preciseX * flip, event.wheel.preciseY * flip};
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (!ours(context, event.tfinger.windowID)) {
                return;
            }
            e.type = event.type == SDL_FINGERDOWN   ? EventType::finger_down
                     : event.type == SDL_FINGERUP ? EventType::finger_up
                                                  : EventType::finger_motion;
            e.finger = event.tfinger.fingerId;
            // SDL gives touches as fractions of the window, and they are not scaled to pixels
            // here: a touch a quarter of the way down gets y 0.75. The delta only changes sign, as
            // the 1 cancels out.
            e.position = {event.tfinger.x, 1.0f - event.tfinger.y};
            e.delta = {event.tfinger.dx, -event.tfinger.dy};
            break;
        default:
            return;
    }
    out.push_back(e);
}

}  // namespace eng::window
