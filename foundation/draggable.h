#pragma once
/// Panels that follow the pointer: `Drag()` (bound to a pointer-down of the panel, e.g. through an
/// `Engine.UI.EventTrigger`) remembers the offset between the panel and the pointer; every frame
/// after that the panel keeps that offset to the first touch, or to the mouse when no finger is
/// down, until neither the left mouse button nor a finger is held. A UI panel moves by its
/// anchored position, so the layout keeps it where it was dragged to.
///
/// `NoDragScrollRect` is a scroll view that ignores pointer drags (it still scrolls by the wheel),
/// for lists inside a panel that is dragged itself.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/scroll_rect.h"

namespace Tarnwick::Utils {

class Draggable : public eng::Component {
  public:
    bool dragIsActive = false;
    glm::vec3 dragOffset{0.0f};

    void Drag();
    void on_frame() override;

  private:
    /// Moves the object's world position to `target`.
    void MoveTo(glm::vec3 target);
};

class NoDragScrollRect : public eng::ui::ScrollRect {
  public:
    void on_begin_drag(const eng::ui::PointerEvent&) override {}
    void on_drag(const eng::ui::PointerEvent&) override {}
    void on_end_drag(const eng::ui::PointerEvent&) override {}
};

}  // namespace Tarnwick::Utils

namespace Tarnwick::ForgewellFramework::DebugOptions {

/// The same panel drag, under the debug options' name.
class Draggable : public Tarnwick::Utils::Draggable {};

}  // namespace Tarnwick::ForgewellFramework::DebugOptions
