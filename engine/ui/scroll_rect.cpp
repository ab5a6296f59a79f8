/*
 * Scrolls a content rectangle by writing its anchored_position, with the limits worked out in the
 * viewport's local space. bounds() lays out and measures both rectangles, and overshoot() turns
 * the result into the correction that the drag, wheel and late frame paths apply. Pointer handlers
 * move the content at once. on_late_frame() runs on the dragging_ flag: during a drag it only
 * gathers speed, and afterwards it coasts or springs back.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/data/fields.h"
#include "engine/math/mathf.h"
#include "engine/time/clock.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_conversions.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {
namespace {

/// How far an elastic drag goes for `overstretch` units past the end of a `view`-long viewport:
/// less and less the further it is pulled.
float rubber(float overstretch, float view) {
    if (view <= 0.0f) return 0.0f;
    // The stretch levels off towards `view`: 100 units past a 400-long view gives (1 − 1 / 1.1375)
    // × 400, about 48, and 1000 units give about 232.
    return (1.0f - 1.0f / (std::fabs(overstretch) * 0.55f / view + 1.0f)) * view * (overstretch < 0.0f ? -1.0f : 1.0f);
}

}  // namespace

// Null when no viewport is set and this object has no RectTransform either, so callers check it.
RectTransform* ScrollRect::view() const {
    if (RectTransform* v = viewport.get()) return v;
    return get_component<RectTransform>();
}

// Returns false without filling `b` when either rectangle is missing. It also has side effects: it
// may arrange the content's layout group, and it refreshes transforms, so it sees positions
// written just before the call.
bool ScrollRect::bounds(Bounds& b) {
    RectTransform* v = view();
    RectTransform* c = content.get();
    if (!v || !c) return false;
    // A list that sizes itself to its rows is measured as it is now.
    if (auto* group = c->get_component<LayoutGroup>(); group && group->is_active_and_enabled()) group->arrange();
    const auto corners = c->world_corners();  // lays out the content and the viewport above it
    const Rect r = v->rect();
    b.view_min = r.min();
    b.view_max = r.min() + r.size();
    b.content_min = glm::vec2(std::numeric_limits<float>::max());
    b.content_max = glm::vec2(std::numeric_limits<float>::lowest());
    // Going through world space measures a scaled or rotated content by the box around it in the
    // viewport's own units.
    for (const glm::vec3& w : corners) {
        const glm::vec2 local(v->transform().inverse_transform_point(w));
        b.content_min = glm::min(b.content_min, local);
        b.content_max = glm::max(b.content_max, local);
    }
    return true;
}

glm::vec2 ScrollRect::overshoot(const Bounds& b) const {
    glm::vec2 off{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        if (axes()[axis] == 0.0f) continue;
        const float view_size = b.view_max[axis] - b.view_min[axis];
        const float content_size = b.content_max[axis] - b.content_min[axis];
        // Fitting content is moved even when it lies wholly inside the view: at y 10..60 in a view
        // of 0..100 the offset is 100 − 60 = 40, which puts it at 50..100.
        if (content_size <= view_size) {
            // Content that fits rests at the start: the left end, or the top.
            off[axis] = axis == 0 ? b.view_min.x - b.content_min.x : b.view_max.y - b.content_max.y;
        } else if (b.content_min[axis] > b.view_min[axis]) {
            // Content 20..220 in a view of 0..100 gives −20. Being longer than the view, it can
            // leave a gap at one end only.
            off[axis] = b.view_min[axis] - b.content_min[axis];
        } else if (b.content_max[axis] < b.view_max[axis]) {
            off[axis] = b.view_max[axis] - b.content_max[axis];
        }
    }
    return off;
}

void ScrollRect::move_content(glm::vec2 delta) {
    RectTransform* c = content.get();
    if (!c || delta == glm::vec2(0.0f)) return;
    c->anchored_position += delta * axes();
    on_value_changed.invoke();
}

glm::vec2 ScrollRect::normalized_position() {
    Bounds b;
    if (!bounds(b)) return glm::vec2(0.0f);
    glm::vec2 out{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        // `free` is the length that doesn't fit: content −50..150 in a view of 0..100 leaves 100,
        // and (0 + 50) / 100 gives 0.5.
        const float free = (b.content_max[axis] - b.content_min[axis]) - (b.view_max[axis] - b.view_min[axis]);
        if (free > 0.0f) out[axis] = (b.view_min[axis] - b.content_min[axis]) / free;
    }
    return out;
}

void ScrollRect::set_normalized_position(glm::vec2 position) {
    Bounds b;
    if (!bounds(b)) return;
    // Without this the next late frame could carry the content on from its new place.
    velocity_ = spring_velocity_ = glm::vec2(0.0f);
    glm::vec2 delta{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        const float free = (b.content_max[axis] - b.content_min[axis]) - (b.view_max[axis] - b.view_min[axis]);
        if (free <= 0.0f) continue;
        // The inverse of normalized_position(): with the view starting at 0 and 200 free, 0.25
        // puts the content's low end at −50.
        const float wanted_min = b.view_min[axis] - std::clamp(position[axis], 0.0f, 1.0f) * free;
        delta[axis] = wanted_min - b.content_min[axis];
    }
    move_content(delta);
}

glm::vec2 ScrollRect::local_delta(const PointerEvent& event) const {
    RectTransform* v = view();
    // Both ends of the pointer's move are converted, so the difference is in viewport units
    // whatever the canvas scale. If either conversion fails, the move counts as zero.
    glm::vec2 now, before;
    if (!v || !screen_to_local_in_rect(*v, event.position, event.camera, now) ||
        !screen_to_local_in_rect(*v, event.position - event.delta, event.camera, before))
        return glm::vec2(0.0f);
    return now - before;
}

void ScrollRect::on_pointer_down(const PointerEvent&) { velocity_ = spring_velocity_ = glm::vec2(0.0f); }

void ScrollRect::on_begin_drag(const PointerEvent&) {
    dragging_ = true;
    drag_moved_ = glm::vec2(0.0f);
    if (RectTransform* c = content.get()) drag_start_content_ = c->anchored_position;
}

void ScrollRect::on_drag(const PointerEvent& event) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!dragging_) {
        // Moves before the drag threshold still follow the finger.
        move_content(local_delta(event));
        return;
    }
    drag_moved_ += local_delta(event);
    const glm::vec2 before = c->anchored_position;
    // Rebuilt from the drag's start and the total movement, so the corrections below don't pile up
    // from event to event and pulling back retraces the same path.
    c->anchored_position = drag_start_content_ + drag_moved_ * axes();
    if (movement_type != MovementType::unrestricted) {
        Bounds b;
        // Has to follow the write above, because it measures the content where the drag just put
        // it.
        if (bounds(b)) {
            const glm::vec2 off = overshoot(b);
            const glm::vec2 view_size = b.view_max - b.view_min;
            for (int axis = 0; axis < 2; ++axis) {
                if (off[axis] == 0.0f) continue;
                // Clamped takes back the whole excess. Elastic leaves the rubber() part: pulled
                // 100 past the end of a 400-long view, the content goes back about 52.
                c->anchored_position[axis] += movement_type == MovementType::clamped
                                                  ? off[axis]
                                                  : off[axis] - rubber(off[axis], view_size[axis]);
            }
        }
    }
    if (c->anchored_position != before) on_value_changed.invoke();
}

void ScrollRect::on_end_drag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::on_scroll(const PointerEvent& event) {
    glm::vec2 d = event.scroll_delta;
    if (!vertical && horizontal && d.x == 0.0f) d.x = d.y;  // a plain wheel scrolls a horizontal list
    move_content({-d.x * scroll_sensitivity, -d.y * scroll_sensitivity});
    velocity_ = glm::vec2(0.0f);
    Bounds b;
    // The wheel never stretches: elastic content too is put back at once, from bounds measured
    // after the move.
    if (movement_type != MovementType::unrestricted && bounds(b)) move_content(overshoot(b));
}

void ScrollRect::on_late_frame() {
    RectTransform* c = content.get();
    const float dt = time::unscaled_delta_time();
    if (!c || !(dt > 0.0f)) return;
    const glm::vec2 position = c->anchored_position;
    if (dragging_) {
        // The drag's speed, smoothed, for the coast after it.
        const glm::vec2 moved = (position - drag_start_content_ - last_drag_offset_) / dt;
        last_drag_offset_ = position - drag_start_content_;
        // A 0.016 s frame gives the newest speed a weight of 0.16. Holding still during a drag
        // therefore bleeds the velocity away before release.
        if (inertia) velocity_ = glm::mix(velocity_, moved, std::min(dt * 10.0f, 1.0f));
        return;
    }
    last_drag_offset_ = glm::vec2(0.0f);
    Bounds b;
    if (!bounds(b)) return;
    const glm::vec2 off = overshoot(b);
    glm::vec2 next = position;
    for (int axis = 0; axis < 2; ++axis) {
        if (axes()[axis] == 0.0f) continue;
        if (movement_type == MovementType::elastic && off[axis] != 0.0f) {
            float v = spring_velocity_[axis];
            // The spring's speed carries over between frames, and the floor of 0.01 keeps the
            // smoothing time above zero.
            next[axis] = mathf::smooth_damp(position[axis], position[axis] + off[axis], v, std::max(elasticity, 0.01f), dt);
            // Within half a unit it lands exactly on the end instead of creeping towards it.
            if (std::fabs(next[axis] - (position[axis] + off[axis])) < 0.5f) next[axis] = position[axis] + off[axis], v = 0.0f;
            spring_velocity_[axis] = v;
            velocity_[axis] = 0.0f;
            continue;
        }
        spring_velocity_[axis] = 0.0f;
        if (inertia && velocity_[axis] != 0.0f) {
            // The power of dt makes the slowdown independent of frame rate: at a rate of 0.135,
            // half a second turns 1000 into about 367.
            velocity_[axis] *= std::pow(std::clamp(deceleration_rate, 0.0f, 1.0f), dt);
            if (std::fabs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
            next[axis] += velocity_[axis] * dt;
        } else {
            velocity_[axis] = 0.0f;
        }
        if (movement_type == MovementType::clamped) next[axis] += off[axis];
    }
    move_content(next - position);
}

}  // namespace eng::ui

WK_ENUM_NAMES(eng::ui::MovementType, "unrestricted", "elastic", "clamped");
WK_COMPONENT(eng::ui::ScrollRect, "Engine.UI.ScrollRect") {
    f.field("content", &eng::ui::ScrollRect::content);
    f.field("viewport", &eng::ui::ScrollRect::viewport);
    f.field("horizontal", &eng::ui::ScrollRect::horizontal);
    f.field("vertical", &eng::ui::ScrollRect::vertical);
    f.field("movementType", &eng::ui::ScrollRect::movement_type);
    f.field("elasticity", &eng::ui::ScrollRect::elasticity);
    f.field("inertia", &eng::ui::ScrollRect::inertia);
    f.field("decelerationRate", &eng::ui::ScrollRect::deceleration_rate);
    f.field("scrollSensitivity", &eng::ui::ScrollRect::scroll_sensitivity);
    f.field("onValueChanged", &eng::ui::ScrollRect::on_value_changed);
}
