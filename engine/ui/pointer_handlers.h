#pragma once
/// The pointer events the UI event system sends, and the small interfaces a component implements
/// to receive them. A handler is found on the object under the pointer or its nearest ancestor
/// that has one (enabled and active); see event_system.h for when each is called.
#include <glm/vec2.hpp>

#include "engine/core/object.h"
#include "engine/input/touchscreen.h"

namespace eng {
class SceneObject;
namespace render {
class Camera;
}
}  // namespace eng

namespace eng::ui {

/// Identifies a pointer: a finger's touch id, or `input::Touchscreen::mouse_touch_id` for the mouse.
using PointerId = input::TouchId;

/// What a handler is told. Positions are screen pixels from the bottom-left corner.
struct PointerEvent {
    /// The pointer.
    PointerId pointer_id = 0;
    /// Where the pointer is now.
    glm::vec2 position{0.0f};
    /// Movement since the previous event of this pointer.
    glm::vec2 delta{0.0f};
    /// Where the pointer went down.
    glm::vec2 press_position{0.0f};
    /// The object the pointer went down on (the graphic hit), or null.
    Ref<SceneObject> pressed_object;
    /// The camera of the canvas the pointer went down on; null for screen overlays. Valid during
    /// the call only.
    render::Camera* camera = nullptr;
    /// Scroll events: the wheel's movement (y positive away from the user).
    glm::vec2 scroll_delta{0.0f};
    /// Whether the pointer is dragging: it moved the drag threshold since it went down.
    bool dragging = false;
};

/// Receives the press of a pointer that went down on this object (or a descendant).
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void on_pointer_down(const PointerEvent& event) = 0;
};

/// Receives the release of a pointer that went down on this object, wherever it is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void on_pointer_up(const PointerEvent& event) = 0;
};

/// Receives a click: a pointer released over the same handler it went down on.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void on_pointer_click(const PointerEvent& event) = 0;
};

/// Receives every move of a pointer that went down on this object, until it is released.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void on_drag(const PointerEvent& event) = 0;
};

/// Told when a pointer comes over this object or a descendant (hovering, or a finger landing).
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void on_pointer_enter(const PointerEvent& event) = 0;
};

/// Told when a pointer is no longer over this object or any descendant (or a finger lifts).
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void on_pointer_exit(const PointerEvent& event) = 0;
};

/// Told once when a pointer that went down on this object has moved the drag threshold.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void on_begin_drag(const PointerEvent& event) = 0;
};

/// Told when that drag ends (the pointer is released or cancelled).
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void on_end_drag(const PointerEvent& event) = 0;
};

/// Receives the scroll wheel over this object (or a descendant).
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void on_scroll(const PointerEvent& event) = 0;
};

}  // namespace eng::ui
