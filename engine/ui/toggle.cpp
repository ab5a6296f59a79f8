/*
 * Flips an on/off state on click and pushes it to the optional visuals. State changes made here
 * pass through set_is_on_without_notify, which stores the value and then refreshes the visuals;
 * set_is_on adds the event on top. The table at the end binds the members to their authored names.
 */
#include "engine/ui/toggle.h"

#include <cmath>

#include "engine/data/fields.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

void Toggle::set_is_on_without_notify(bool on) {
    is_on = on;
    update_visuals();
}

void Toggle::set_is_on(bool on) {
    const bool changed = on != is_on;
    set_is_on_without_notify(on);
    // Raised last, so listeners find the new state and matching visuals. Setting the same value
    // again refreshes the visuals but raises nothing.
    if (changed) on_value_changed.invoke(is_on);
}

bool Toggle::is_interactable() const {
    return interactable && is_active_and_enabled() && group_effect(scene_object()).interactable;
}

void Toggle::on_pointer_click(const PointerEvent&) {
    if (is_interactable()) set_is_on(!is_on);
}

void Toggle::update_visuals() {
    if (Graphic* g = graphic.get()) g->set_enabled(is_on);
    if (RectTransform* k = knob.get()) {
        // Anchors and pivot move to the same end, and the inset's sign follows: an authored x of
        // -4 stays -4 when on and becomes 4 when off.
        const float x = is_on ? 1.0f : 0.0f;
        k->anchor_min.x = k->anchor_max.x = x;
        k->pivot.x = x;
        // An authored inset from the end stays an inset at either end.
        k->anchored_position.x = is_on ? -std::abs(k->anchored_position.x) : std::abs(k->anchored_position.x);
    }
    if (Graphic* b = background.get()) b->colour = is_on ? on_colour : off_colour;
}

}  // namespace eng::ui

WK_COMPONENT(eng::ui::Toggle, "Engine.UI.Toggle") {
    f.field("isOn", &eng::ui::Toggle::is_on);
    f.field("interactable", &eng::ui::Toggle::interactable);
    f.field("graphic", &eng::ui::Toggle::graphic);
    f.field("knob", &eng::ui::Toggle::knob);
    f.field("background", &eng::ui::Toggle::background);
    f.field("onColour", &eng::ui::Toggle::on_colour);
    f.field("offColour", &eng::ui::Toggle::off_colour);
    f.field("onValueChanged", &eng::ui::Toggle::on_value_changed);
}
