#pragma once
/// An on/off switch flipped by a click. While on, its `graphic` (a check mark) is shown; with a
/// `knob`, the knob's anchors sit at the right end when on and the left end when off (a sliding
/// switch); with a `background`, that graphic's colour is `on_colour` or `off_colour`. Each change
/// raises `on_value_changed` with the new state (authored as `"onValueChanged"`).
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/event/bound_event.h"
#include "engine/ui/pointer_handlers.h"

namespace eng::ui {

class Graphic;
class RectTransform;

class Toggle : public Component, public IPointerClickHandler {
public:
    /// The state (authored: the starting state).
    bool is_on = false;
    bool interactable = true;
    /// Shown only while on (enabled / disabled), or null.
    Ref<Graphic> graphic;
    /// Moved to the on or off end, or null.
    Ref<RectTransform> knob;
    /// Coloured by the state, or null.
    Ref<Graphic> background;
    glm::vec4 on_colour{0.3f, 0.75f, 0.4f, 1.0f};
    glm::vec4 off_colour{0.55f, 0.55f, 0.6f, 1.0f};
    BoundEvent<bool> on_value_changed;

    /// Sets the state and raises the event when it changed.
    void set_is_on(bool on);
    void set_is_on_without_notify(bool on);
    /// Interactable itself, active and enabled, and allowed by every canvas group above.
    bool is_interactable() const;

    void on_create() override { set_is_on_without_notify(is_on); }
    void on_pointer_click(const PointerEvent& event) override;

private:
    void update_visuals();
};

}  // namespace eng::ui
