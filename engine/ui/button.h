#pragma once
/// A clickable control. A pointer that goes down on the button (or a graphic below it) and is
/// released over it clicks it: `on_click` runs its authored calls, then its run-time listeners.
/// A button that is not interactable (itself or through a canvas group) still catches the pointer
/// but ignores clicks. Its target graphic is drawn in the colour of the button's state.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/event/bound_event.h"
#include "engine/ui/pointer_handlers.h"

namespace eng::ui {

class Graphic;

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    /// Whether the button reacts to clicks.
    bool interactable = true;
    /// Raised by each click: authored calls first, then listeners added with `add_listener`
    /// (`remove_all_listeners` removes only those).
    BoundEvent<> on_click;
    /// The graphic that shows the button's state (null: the graphic on the button's object).
    Ref<Graphic> target_graphic;
    /// State colours, multiplied into the target graphic's colour.
    glm::vec4 normal_colour{1.0f};
    glm::vec4 pressed_colour{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabled_colour{0.78f, 0.78f, 0.78f, 0.5f};

    /// Interactable itself, active and enabled, and allowed by every canvas group above.
    bool is_interactable() const;
    /// True while a pointer that went down on it is held.
    bool is_pressed() const { return pressed_ != 0; }
    /// The graphic the state colour applies to, or null.
    Graphic* target() const;
    /// The colour of the current state: disabled, pressed or normal.
    glm::vec4 state_colour() const;
    /// Raises `on_click` when interactable, as a pointer click does.
    void click();
    /// Makes this button the event system's selected object.
    void select();

    void on_pointer_down(const PointerEvent& event) override;
    void on_pointer_up(const PointerEvent& event) override;
    void on_pointer_click(const PointerEvent& event) override;
    void on_disable() override { pressed_ = 0; }

private:
    int pressed_ = 0;  // pointers held down on the button
};

}  // namespace eng::ui
