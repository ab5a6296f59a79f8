/*
 * Counts the pointers held on the button and turns clicks, from a pointer or from code, into
 * `on_click`. The down and up handlers keep the count; the state colour reads it only after
 * checking that the button is interactable, so a disabled button shows its disabled colour even
 * while held.
 */
#include "engine/ui/button.h"

#include "engine/data/fields.h"
#include "engine/data/bound_event_codec.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace eng::ui {

bool Button::is_interactable() const {
    return interactable && is_active_and_enabled() && group_effect(scene_object()).interactable;
}

Graphic* Button::target() const {
    if (target_graphic) return target_graphic.get();
    return get_component<Graphic>();
}

glm::vec4 Button::state_colour() const {
    if (!is_interactable()) return disabled_colour;
    return is_pressed() ? pressed_colour : normal_colour;
}

void Button::click() {
    if (is_interactable()) on_click.invoke();
}

void Button::select() { EventSystem::current().set_selected(&scene_object()); }

void Button::on_pointer_down(const PointerEvent&) {
    if (is_interactable()) ++pressed_;
}

void Button::on_pointer_up(const PointerEvent&) {
    // An up whose down was not counted, because the button was not interactable then or
    // `on_disable` cleared the count since, must not take it below zero: `is_pressed` tests for a
    // nonzero value.
    if (pressed_ > 0) --pressed_;
}

void Button::on_pointer_click(const PointerEvent&) { click(); }

}  // namespace eng::ui

WK_COMPONENT(eng::ui::Button, "Engine.UI.Button") {
    f.field("interactable", &eng::ui::Button::interactable);
    f.field("onClick", &eng::ui::Button::on_click);
    f.field("targetGraphic", &eng::ui::Button::target_graphic);
    f.field("normalColour", &eng::ui::Button::normal_colour);
    f.field("pressedColour", &eng::ui::Button::pressed_colour);
    f.field("disabledColour", &eng::ui::Button::disabled_colour);
}
