/*
 * Works out a rectangle from its anchors and its parent's rectangle. size() and rect() only read,
 * climbing the parents on each call, while refresh() writes positions from the topmost rectangle
 * down. A layout group gets its turn between the parent's placing and the child's, so it can
 * overwrite the child's anchors before they are used.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/data/fields.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"

namespace eng::ui {

// Looks at the direct parent only, so an object without a RectTransform in between cuts the chain.
RectTransform* RectTransform::parent_rect() const {
    const Transform* p = transform().parent();
    return p ? p->scene_object().get_component<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return canvas_of(scene_object()); }

glm::vec2 RectTransform::size() const {
    if (const auto* c = get_component<Canvas>(); c && c->is_root()) return c->canvas_size();
    const RectTransform* p = parent_rect();
    if (!p) return size_delta;
    // A parent 200 wide with anchors at 0.25 and 0.75 and a size_delta of 10 gives 110. The result
    // can be negative; rect() clamps it to zero.
    return p->size() * (anchor_max - anchor_min) + size_delta;
}

Rect RectTransform::rect() const {
    const glm::vec2 s = glm::max(size(), glm::vec2(0.0f));
    // Local space has its origin at the pivot: a width of 100 with pivot 0.5 runs from -50 to 50.
    const glm::vec2 min = -pivot * s;
    return {min.x, min.y, s.x, s.y};
}

void RectTransform::place_in(const RectTransform& parent) {
    const Rect pr = parent.rect();
    const glm::vec2 lo = pr.min() + pr.size() * anchor_min;
    const glm::vec2 hi = pr.min() + pr.size() * anchor_max;
    // With equal anchors hi - lo is zero and the pivot drops out, leaving that one point plus the
    // offset.
    const glm::vec2 p = lo + (hi - lo) * pivot + anchored_position;
    const glm::vec3 now = transform().local_position();
    // Writes only on a real change, and keeps z, which the layout does not drive.
    if (now.x != p.x || now.y != p.y) transform().set_local_position({p.x, p.y, now.z});
}

void RectTransform::refresh() {
    if (auto* c = get_component<Canvas>(); c && c->is_root()) {
        c->place_root();
        return;
    }
    RectTransform* p = parent_rect();
    if (!p) return;
    // The parent must be up to date first, since both the group and place_in() read its size.
    p->refresh();
    if (auto* group = p->get_component<LayoutGroup>(); group && group->is_active_and_enabled())
        group->arrange();
    place_in(*p);
}

std::array<glm::vec3, 4> RectTransform::world_corners() {
    refresh();
    const Rect r = rect();
    const Transform& t = transform();
    // Corner order: bottom-left, top-left, top-right, bottom-right in local space.
    return {t.transform_point({r.x, r.y, 0.0f}), t.transform_point({r.x, r.y + r.height, 0.0f}),
            t.transform_point({r.x + r.width, r.y + r.height, 0.0f}), t.transform_point({r.x + r.width, r.y, 0.0f})};
}

}  // namespace eng::ui

WK_COMPONENT(eng::ui::RectTransform, "Engine.UI.RectTransform") {
    f.field("anchorMin", &eng::ui::RectTransform::anchor_min);
    f.field("anchorMax", &eng::ui::RectTransform::anchor_max);
    f.field("anchoredPosition", &eng::ui::RectTransform::anchored_position);
    f.field("sizeDelta", &eng::ui::RectTransform::size_delta);
    f.field("pivot", &eng::ui::RectTransform::pivot);
}
