#pragma once
/// A scroll view: its content rectangle (usually a child of the viewport, sized by a layout group
/// with `fit_content`) moves inside the viewport (a rectangle with a RectMask, which clips it) by
/// dragging and by the scroll wheel, horizontally and / or vertically. Past the content's ends it
/// stretches elastically and springs back (or stays clamped, or moves freely); a flick goes on
/// with inertia, slowing down. Times are real (unscaled) time, so a paused game scrolls.
///
/// Positions: `normalized_position()` is 0..1 per axis: x 0 shows the content's left end, y 1
/// shows its top. `on_value_changed` is raised whenever the content moved.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/event/bound_event.h"
#include "engine/ui/pointer_handlers.h"

namespace eng::ui {

class RectTransform;

/// What happens at the content's ends.
enum class MovementType : std::uint8_t { unrestricted, elastic, clamped };

class ScrollRect : public Component,
                   public IPointerDownHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    /// The rectangle that moves.
    Ref<RectTransform> content;
    /// The window onto it (null: this object's rectangle).
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movement_type = MovementType::elastic;
    /// Seconds an elastic overshoot takes to spring back.
    float elasticity = 0.1f;
    bool inertia = true;
    /// The part of the velocity kept after one second of coasting.
    float deceleration_rate = 0.135f;
    /// Canvas units per step of the wheel.
    float scroll_sensitivity = 40.0f;
    BoundEvent<> on_value_changed;

    /// 0..1 per axis (see above); 0 on an axis whose content fits the viewport.
    glm::vec2 normalized_position();
    /// Moves the content to a normalized position (clamped to 0..1) and stops any coasting.
    void set_normalized_position(glm::vec2 position);
    /// Coasting velocity in canvas units per second.
    glm::vec2 velocity() const { return velocity_; }
    /// Whether a pointer is dragging the content.
    bool dragging() const { return dragging_; }

    void on_pointer_down(const PointerEvent& event) override;
    void on_begin_drag(const PointerEvent& event) override;
    void on_drag(const PointerEvent& event) override;
    void on_end_drag(const PointerEvent& event) override;
    void on_scroll(const PointerEvent& event) override;
    void on_late_frame() override;

private:
    struct Bounds {
        glm::vec2 view_min, view_max, content_min, content_max;
    };
    RectTransform* view() const;
    bool bounds(Bounds& out);
    /// How far the content must move to be back within bounds on each enabled axis.
    glm::vec2 overshoot(const Bounds& b) const;
    glm::vec2 axes() const { return {horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f}; }
    void move_content(glm::vec2 delta);
    glm::vec2 local_delta(const PointerEvent& event) const;

    glm::vec2 velocity_{0.0f};
    glm::vec2 drag_start_content_{0.0f};
    glm::vec2 drag_moved_{0.0f};
    glm::vec2 spring_velocity_{0.0f};
    glm::vec2 last_drag_offset_{0.0f};
    bool dragging_ = false;
};

}  // namespace eng::ui
