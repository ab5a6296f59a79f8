/*
 * Turns pointer events into a stick deflection, moves the widget's rectangles to match, and passes
 * the result on to polling readers and an input control. A press or drag goes through OnDrag,
 * which measures the pointer from the background's centre in radii, lets the virtual HandleInput
 * apply the dead zone and clamp, and then places the handle. The derived widgets differ in when
 * they place, show or shift the background around that shared path. Presses and releases are
 * raised as events, which the manager re-raises statically and the setter uses to start and stop
 * its per-frame writes. The touch feed enters the same path with events built from the drag
 * strategy's positions.
 */
#include "input/joystick_widgets.h"

#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/input/on_screen_control.h"
#include "engine/platform/log.h"
#include "engine/platform/static_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_conversions.h"
#include "engine/ui/rect_transform.h"
#include "input/joystick_input_manager_new_input_system.h"

namespace Tarnwick::Inputs {
namespace {

glm::vec2 Unit(glm::vec2 v) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : glm::vec2(0.0f);
}

// Angle in degrees between `v` and the up direction, 0 … 180.
float AngleFromUp(glm::vec2 v) {
    // Left and right give the same angle, so (1, 0) and (-1, 0) are both 90; SnapFloat takes the
    // side from the value's sign.
    const float length = glm::length(v);
    if (length < 1e-6f) return 0.0f;
    // Rounding can push the ratio just past 1, where acos would return NaN, hence the clamp.
    return glm::degrees(std::acos(std::clamp(v.y / length, -1.0f, 1.0f)));
}

}  // namespace

void BaseJoystick::SetHandleRange(float v) {
    handleRange = std::abs(v);
}
void BaseJoystick::SetDeadZone(float v) {
    deadZone = std::abs(v);
}

void BaseJoystick::on_start() {
    // Authored values reach the fields directly, without the setters, so the sign is dropped here
    // as well.
    handleRange = std::abs(handleRange);
    deadZone = std::abs(deadZone);
    baseRect = scene_object().get_component<eng::ui::RectTransform>();
    canvas = eng::ui::canvas_of(scene_object());
    // A missing canvas is only reported: OnDrag then works with a scale of 1 and no camera.
    if (!canvas) eng::log::error("The Joystick is not placed inside a canvas");
    // With a centred pivot, the anchored position of the background is its centre, the point
    // OnDrag measures from.
    if (eng::ui::RectTransform* b = background.get()) b->pivot = {0.5f, 0.5f};
    if (eng::ui::RectTransform* h = handle.get()) {
        // Anchors and pivot in the middle make zero the handle's rest position, so OnDrag can
        // write the deflection as a plain offset.
        h->anchor_min = h->anchor_max = h->pivot = {0.5f, 0.5f};
        h->anchored_position = glm::vec2(0.0f);
    }
}

void BaseJoystick::ShowBackground(bool shown) {
    if (eng::ui::RectTransform* b = background.get()) b->scene_object().set_active(shown);
}

void BaseJoystick::Enable() {
    scene_object().set_active(true);
    ShowBackground(false);
}

void BaseJoystick::Disable() {
    input = glm::vec2(0.0f);
    scene_object().set_active(false);
    ShowBackground(false);
}

// Runs the drag path first, so listeners of onPointerDown already read the deflection of this
// press. The dead zone is saved for OnPointerUp to restore.
void BaseJoystick::OnPointerDown(const eng::ui::PointerEvent& e) {
    OnDrag(e);
    initialDeadzone = deadZone;
    onPointerDown.raise();
    if (!hasFirstTouch) {
        // The very first touch is handled as down, up, down.
        OnPointerUp(e);
        // Set before the nested call, which would otherwise recurse without end. Both nested calls
        // are virtual, so a floating widget hides its background and then places and shows it
        // again, this time with the camera OnDrag has set. Listeners get down, up, down and end in
        // the pressed state.
        hasFirstTouch = true;
        OnPointerDown(e);
    }
}

void BaseJoystick::OnDrag(const eng::ui::PointerEvent& e) {
    const eng::ui::Canvas* c = canvas.get();
    cam = c != nullptr && c->render_mode == eng::ui::RenderMode::screen_camera ? c->event_camera() : nullptr;
    eng::ui::RectTransform* b = background.get();
    if (b == nullptr) return;
    // The layout is brought up to date by reading the corners.
    const std::array<glm::vec3, 4> corners = b->world_corners();
    // The midpoint of two opposite corners is the centre whatever the pivot.
    const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
    const glm::vec2 position = eng::ui::world_to_screen_point(cam, centre);
    const glm::vec2 radius = b->size() * 0.5f;
    const float scale = c != nullptr ? c->effective_scale() : 1.0f;
    // The radius is in canvas units and the pointer in pixels, so the scale converts between them.
    // With a 200-unit background at scale 2, the radius is 200 pixels, and a pointer 100 pixels to
    // the right gives x = 0.5.
    input = (e.position - position) / (radius * scale);
    // The locked axis is cleared before the length is taken, so movement along it counts neither
    // towards the dead zone nor towards the clamp.
    if (axisOptions == AxisOptions::Vertical) input.x = 0;
    if (axisOptions == AxisOptions::Horizontal) input.y = 0;
    HandleInput(glm::length(input), Unit(input), radius);
    // Must follow HandleInput, which may zero or clamp the input. In the example above, 0.5 puts
    // the handle 50 units out at a handle range of 1.
    if (eng::ui::RectTransform* h = handle.get()) h->anchored_position = input * radius * handleRange;
}

// Between the dead zone and 1 the input stays as measured, without rescaling: with a dead zone of
// 0.2, a magnitude of 0.3 stays 0.3 and exactly 0.2 gives zero.
void BaseJoystick::HandleInput(float magnitude, glm::vec2 normalised, glm::vec2) {
    if (magnitude > deadZone) {
        if (magnitude > 1) {
            input = normalised;
            deadZone = 0;  // gone until the pointer is released
        }
    } else {
        input = glm::vec2(0.0f);
    }
}

// Input and handle are reset before the event is raised, so listeners read a zero direction. The
// dead zone restored is the one saved by the last OnPointerDown.
void BaseJoystick::OnPointerUp(const eng::ui::PointerEvent&) {
    input = glm::vec2(0.0f);
    if (eng::ui::RectTransform* h = handle.get()) h->anchored_position = glm::vec2(0.0f);
    deadZone = initialDeadzone;
    onPointerUp.raise();
}

glm::vec2 BaseJoystick::ScreenPointToAnchoredPosition(glm::vec2 screen) {
    eng::ui::RectTransform* base = baseRect.get();
    eng::ui::RectTransform* b = background.get();
    glm::vec2 local(0.0f);
    if (base == nullptr || b == nullptr || !eng::ui::screen_to_local_in_rect(*base, screen, cam, local))
        return glm::vec2(0.0f);
    const glm::vec2 size = base->size();
    // Adding pivot times size moves the origin from the base's pivot to its lower corner, and
    // subtracting anchor times size moves it to the background's anchor. For a 400-unit base with
    // pivot 0.5 and anchor 0, a local 0 becomes 200.
    return local - b->anchor_max * size + base->pivot * size;
}

// Snaps one axis to -1, 0 or 1. With both axes free, the angle splits the circle into eight
// 45-degree sectors: (0.1, 0.5) lies about 11 degrees from up and snaps to (0, 1), while (0.3,
// 0.4) at about 37 degrees snaps to (1, 1).
float BaseJoystick::SnapFloat(float value, AxisOptions snapAxis) const {
    if (value == 0) return 0;
    const float sign = value > 0 ? 1.0f : -1.0f;
    if (axisOptions != AxisOptions::Both) return sign;
    const float angle = AngleFromUp(input);
    if (snapAxis == AxisOptions::Horizontal) return angle < 22.5f || angle > 157.5f ? 0.0f : sign;
    if (snapAxis == AxisOptions::Vertical) return angle > 67.5f && angle < 112.5f ? 0.0f : sign;
    return value;
}

void FloatingJoystick::on_start() {
    BaseJoystick::on_start();
    ShowBackground(false);
}

// The background moves under the pointer before the base call, because OnDrag measures from its
// centre; the press therefore starts near zero deflection. With hideJoystick set it still moves,
// but stays hidden.
void FloatingJoystick::OnPointerDown(const eng::ui::PointerEvent& e) {
    if (eng::ui::RectTransform* b = background.get())
        b->anchored_position = ScreenPointToAnchoredPosition(e.position);
    if (!hideJoystick) ShowBackground(true);
    BaseJoystick::OnPointerDown(e);
}

void FloatingJoystick::OnPointerUp(const eng::ui::PointerEvent& e) {
    ShowBackground(false);
    BaseJoystick::OnPointerUp(e);
}

void DynamicJoystick::on_start() {
    moveThreshold = std::abs(moveThreshold);
    FloatingJoystick::on_start();
}

// Shifts the background by the excess over the threshold, leaving the finger exactly moveThreshold
// radii from the centre. With threshold 1, magnitude 1.5 and radius 100, it moves 50 units towards
// the finger.
void DynamicJoystick::HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 radius) {
    if (magnitude > moveThreshold)
        if (eng::ui::RectTransform* b = background.get())
            b->anchored_position += normalised * (magnitude - moveThreshold) * radius;
    BaseJoystick::HandleInput(magnitude, normalised, radius);
}

// Returning to Fixed puts the background back at its stored place, since the other modes move it.
// A hidden joystick takes the second branch even when Fixed.
void VariableJoystick::SetMode(JoystickType type) {
    joystickType = type;
    if (type == JoystickType::Fixed && !hideJoystick) {
        if (eng::ui::RectTransform* b = background.get()) b->anchored_position = fixedPosition;
        ShowBackground(true);
    } else {
        ShowBackground(false);
    }
}

void VariableJoystick::on_start() {
    BaseJoystick::on_start();
    // Must be read before SetMode, which in Fixed mode writes this position back to the
    // background.
    if (eng::ui::RectTransform* b = background.get()) fixedPosition = b->anchored_position;
    SetMode(joystickType);
}

void VariableJoystick::OnPointerDown(const eng::ui::PointerEvent& e) {
    if (!hideJoystick && joystickType != JoystickType::Fixed) {
        if (eng::ui::RectTransform* b = background.get())
            b->anchored_position = ScreenPointToAnchoredPosition(e.position);
        ShowBackground(true);
    }
    BaseJoystick::OnPointerDown(e);
}

void VariableJoystick::OnPointerUp(const eng::ui::PointerEvent& e) {
    // A fixed background stays visible between touches.
    if (joystickType != JoystickType::Fixed) ShowBackground(false);
    BaseJoystick::OnPointerUp(e);
}

void VariableJoystick::HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 radius) {
    if (joystickType == JoystickType::Dynamic && magnitude > moveThreshold)
        if (eng::ui::RectTransform* b = background.get())
            b->anchored_position += normalised * (magnitude - moveThreshold) * radius;
    BaseJoystick::HandleInput(magnitude, normalised, radius);
}

// Tells whether a manager with a widget exists, not whether the widget is being pressed.
bool JoystickInputManager::HasInput() {
    return Instance && Instance->joystick;
}

glm::vec2 JoystickInputManager::GetInput() {
    return HasInput() ? Instance->joystick->Direction() : glm::vec2(0.0f);
}

void JoystickInputManager::EnableJoystick() {
    if (BaseJoystick* j = joystick.get()) j->Enable();
}

void JoystickInputManager::DisableJoystick() {
    if (BaseJoystick* j = joystick.get()) j->Disable();
}

void JoystickInputManager::on_create() {
    // The initializer of a function-local static runs once, so the reset is registered once
    // however many managers are created.
    static const bool resetRegistered = (eng::static_registry::add([] { Instance.reset(); }), true);
    (void)resetRegistered;
    joystick = scene_object().get_component<BaseJoystick>();
    Instance = this;
    if (BaseJoystick* j = joystick.get()) {
        j->onPointerUp.add(this, &JoystickInputManager::Up);
        j->onPointerDown.add(this, &JoystickInputManager::Down);
    }
}

void JoystickInputManager::on_destroy() {
    if (BaseJoystick* j = joystick.get()) {
        j->onPointerUp.remove(this, &JoystickInputManager::Up);
        j->onPointerDown.remove(this, &JoystickInputManager::Down);
    }
}

void JoystickInputSetter::StartCheckingInput() {
    eng::input::send_value_to_control(m_ControlPath, glm::vec2(0.0f));
    isPressing = true;
}

void JoystickInputSetter::StopCheckingInput() {
    // The zero keeps the control from holding the last deflection after release, as on_frame stops
    // writing once isPressing is false.
    eng::input::send_value_to_control(m_ControlPath, glm::vec2(0.0f));
    isPressing = false;
}

void JoystickInputSetter::UpdateInput() {
    if (const BaseJoystick* j = joystick.get()) input = j->Direction();
    eng::input::send_value_to_control(m_ControlPath, input);
}

void JoystickInputSetter::on_create() {
    joystick = scene_object().get_component<BaseJoystick>();
    if (BaseJoystick* j = joystick.get()) {
        j->onPointerDown.add(this, &JoystickInputSetter::StartCheckingInput);
        j->onPointerUp.add(this, &JoystickInputSetter::StopCheckingInput);
    }
}

void JoystickInputSetter::on_destroy() {
    if (BaseJoystick* j = joystick.get()) {
        j->onPointerDown.remove(this, &JoystickInputSetter::StartCheckingInput);
        j->onPointerUp.remove(this, &JoystickInputSetter::StopCheckingInput);
    }
}

void JoystickInputSetter::on_frame() {
    if (isPressing) UpdateInput();
}

void TouchDragJoystickFeed::on_start() {
    // The strategy must already exist here; otherwise the feed stays unsubscribed, as the lookup
    // is not repeated.
    JoystickMovementInputStrategy* strategy = JoystickInputManagerNewInputSystem::Joystick();
    if (strategy == nullptr) return;
    strategy->OnInputStarted.add(this, &TouchDragJoystickFeed::Started);
    strategy->OnInputMoved.add(this, &TouchDragJoystickFeed::Moved);
    strategy->OnInputEnded.add(this, &TouchDragJoystickFeed::Ended);
    subscribed_ = true;
}

void TouchDragJoystickFeed::on_destroy() {
    if (!subscribed_) return;
    // Looked up again rather than kept, so a strategy that is gone by now is skipped.
    if (JoystickMovementInputStrategy* strategy = JoystickInputManagerNewInputSystem::Joystick()) {
        strategy->OnInputStarted.remove(this, &TouchDragJoystickFeed::Started);
        strategy->OnInputMoved.remove(this, &TouchDragJoystickFeed::Moved);
        strategy->OnInputEnded.remove(this, &TouchDragJoystickFeed::Ended);
    }
}

eng::ui::PointerEvent TouchDragJoystickFeed::Event(glm::vec2 at) const {
    eng::ui::PointerEvent e;
    e.position = at;
    if (const JoystickMovementInputStrategy* s = JoystickInputManagerNewInputSystem::Joystick())
        e.press_position = s->StartPosition();
    return e;
}

void TouchDragJoystickFeed::Started() {
    const JoystickMovementInputStrategy* s = JoystickInputManagerNewInputSystem::Joystick();
    if (BaseJoystick* j = joystick.get(); j != nullptr && s != nullptr && j->is_active_and_enabled())
        j->OnPointerDown(Event(s->CurrentPosition()));
}

// The delta is ignored: OnDrag needs the absolute pixel position, which is read from the strategy.
void TouchDragJoystickFeed::Moved(glm::vec2) {
    const JoystickMovementInputStrategy* s = JoystickInputManagerNewInputSystem::Joystick();
    if (BaseJoystick* j = joystick.get(); j != nullptr && s != nullptr && j->is_active_and_enabled())
        j->OnDrag(Event(s->CurrentPosition()));
}

void TouchDragJoystickFeed::Ended() {
    const JoystickMovementInputStrategy* s = JoystickInputManagerNewInputSystem::Joystick();
    // A release is reported at the end position, whereas press and move use the current one.
    if (BaseJoystick* j = joystick.get(); j != nullptr && s != nullptr && j->is_active_and_enabled())
        j->OnPointerUp(Event(s->EndPosition()));
}

}  // namespace Tarnwick::Inputs

using namespace Tarnwick::Inputs;
// Names follow the order of the enum's values, 0 to 2.
WK_ENUM_NAMES(AxisOptions, "Both", "Horizontal", "Vertical");
WK_ENUM_NAMES(JoystickType, "Fixed", "Floating", "Dynamic");
// Lists authored settings only; baseRect and canvas are found in on_start, and cam is set by each
// drag.
WK_COMPONENT(BaseJoystick, "Tarnwick.Inputs.BaseJoystick") {
    f.field("handleRange", &BaseJoystick::handleRange);
    f.field("deadZone", &BaseJoystick::deadZone);
    f.field("axisOptions", &BaseJoystick::axisOptions);
    f.field("snapX", &BaseJoystick::snapX);
    f.field("snapY", &BaseJoystick::snapY);
    f.field("hideJoystick", &BaseJoystick::hideJoystick);
    f.field("background", &BaseJoystick::background);
    f.field("handle", &BaseJoystick::handle);
}
WK_COMPONENT(FixedJoystick, "Tarnwick.Inputs.FixedJoystick") {
    f.base<BaseJoystick>();
}
WK_COMPONENT(FloatingJoystick, "Tarnwick.Inputs.FloatingJoystick") {
    f.base<BaseJoystick>();
}
WK_COMPONENT(DynamicJoystick, "Tarnwick.Inputs.DynamicJoystick") {
    f.base<BaseJoystick>();
    f.field("moveThreshold", &DynamicJoystick::moveThreshold);
}
// The fixed position is not listed because on_start takes it from the background's authored place.
WK_COMPONENT(VariableJoystick, "Tarnwick.Inputs.VariableJoystick") {
    f.base<BaseJoystick>();
    f.field("moveThreshold", &VariableJoystick::moveThreshold);
    f.field("joystickType", &VariableJoystick::joystickType);
}
// After the widget on its object, which it takes at creation.
WK_COMPONENT(JoystickInputManager, "Tarnwick.Inputs.JoystickInputManager") {}
WK_COMPONENT(JoystickInputSetter, "Tarnwick.ForgewellFramework.Inputs.JoystickInputSetter") {
    f.field("m_ControlPath", &JoystickInputSetter::m_ControlPath);
}
// The widget is a listed field here, while the manager and the setter take the one on their own
// object.
WK_COMPONENT(TouchDragJoystickFeed, "Tarnwick.Inputs.TouchDragJoystickFeed") {
    f.field("joystick", &TouchDragJoystickFeed::joystick);
}
