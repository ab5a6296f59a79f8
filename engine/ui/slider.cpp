/*
 * Turns a pointer position or a number into a limited value and shows it through the anchors of
 * the fill and the handle. Presses and drags share set_from_pointer(), which ends in set_value(),
 * so they raise the event just as a call from code does. Writing the public `value` directly skips
 * the limits, the visuals and the event.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/data/fields.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_conversions.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {
namespace {

bool reversed(SliderDirection d) { return d == SliderDirection::right_to_left || d == SliderDirection::top_to_bottom; }
int axis_of(SliderDirection d) { return d == SliderDirection::left_to_right || d == SliderDirection::right_to_left ? 0 : 1; }

}  // namespace

// The limits may be authored in either order, but std::clamp needs them sorted. NaN and both
// infinities become the lower limit.
float Slider::sanitised(float v) const {
    const float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return whole_numbers ? std::round(v) : v;
}

void Slider::set_value_without_notify(float v) {
    value = sanitised(v);
    update_visuals();
}

void Slider::set_value(float v) {
    const float before = value;
    set_value_without_notify(v);
    // Compared after clamping and rounding, so a drag that stays within one whole number raises
    // nothing.
    if (value != before) on_value_changed.invoke(value);
}

float Slider::normalized_value() const {
    if (max_value == min_value) return 0.0f;
    // Also works with inverted limits: from 10 to 0, a value of 2.5 gives −7.5 / −10 = 0.75.
    return std::clamp((value - min_value) / (max_value - min_value), 0.0f, 1.0f);
}

void Slider::set_normalized_value(float t) { set_value(min_value + (max_value - min_value) * t); }

bool Slider::is_interactable() const {
    return interactable && is_active_and_enabled() && group_effect(scene_object()).interactable;
}

// Brings the authored value within the rules and places the visuals, without raising the event.
void Slider::on_create() { set_value_without_notify(value); }

void Slider::on_pointer_down(const PointerEvent& event) { set_from_pointer(event); }

void Slider::on_drag(const PointerEvent& event) { set_from_pointer(event); }

void Slider::set_from_pointer(const PointerEvent& event) {
    auto* rt = get_component<RectTransform>();
    if (!rt || !is_interactable()) return;
    glm::vec2 local;
    if (!screen_to_local_in_rect(*rt, event.position, event.camera, local)) return;
    const Rect r = rt->rect();
    const int axis = axis_of(direction);
    const float extent = axis == 0 ? r.width : r.height;
    if (!(extent > 0.0f)) return;
    // The rectangle's origin is its pivot, so its near edge is subtracted first: 200 wide with a
    // centred pivot starts at −100, and a pointer at 50 gives 0.75, or 0.25 when reversed.
    float t = std::clamp((local[axis] - (axis == 0 ? r.x : r.y)) / extent, 0.0f, 1.0f);
    if (reversed(direction)) t = 1.0f - t;
    set_normalized_value(t);
}

void Slider::update_visuals() {
    const int axis = axis_of(direction);
    // Here `t` is the place along the axis, not the fraction: reversed at 0.25, the handle sits at
    // 0.75 and the fill spans 0.75..1.
    const float t = reversed(direction) ? 1.0f - normalized_value() : normalized_value();
    if (RectTransform* fill = fill_rect.get()) {
        fill->anchor_min[axis] = reversed(direction) ? t : 0.0f;
        fill->anchor_max[axis] = reversed(direction) ? 1.0f : t;
    }
    if (RectTransform* handle = handle_rect.get()) handle->anchor_min[axis] = handle->anchor_max[axis] = t;
}

}  // namespace eng::ui

WK_ENUM_NAMES(eng::ui::SliderDirection, "leftToRight", "rightToLeft", "bottomToTop", "topToBottom");
WK_COMPONENT(eng::ui::Slider, "Engine.UI.Slider") {
    f.field("fillRect", &eng::ui::Slider::fill_rect);
    f.field("handleRect", &eng::ui::Slider::handle_rect);
    f.field("direction", &eng::ui::Slider::direction);
    f.field("minValue", &eng::ui::Slider::min_value);
    f.field("maxValue", &eng::ui::Slider::max_value);
    f.field("wholeNumbers", &eng::ui::Slider::whole_numbers);
    f.field("value", &eng::ui::Slider::value);
    f.field("interactable", &eng::ui::Slider::interactable);
    f.field("onValueChanged", &eng::ui::Slider::on_value_changed);
}
