/*
 * Lines child rectangles up along one axis in two passes: the first measures them and adds up
 * their length with the gaps, the second walks a cursor through them and writes each one's
 * anchors, size and position. RectTransform::refresh() runs arrange() on the parent's group just
 * before it places a child, and that placing turns the values written here into a local position.
 * All positions are counted from the group's bottom-left corner.
 */
#include "engine/ui/layout_group.h"

#include <vector>

#include "engine/data/fields.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

void LayoutGroup::arrange() {
    auto* own = get_component<RectTransform>();
    if (!own) return;
    static std::vector<RectTransform*> row;  // one thread; reused so a layout allocates nothing
    static std::vector<glm::vec2> sizes;
    row.clear();
    sizes.clear();
    for (Transform* child : transform().children()) {
        SceneObject& o = child->scene_object();
        if (!o.active_in_hierarchy()) continue;
        if (auto* rt = o.get_component<RectTransform>()) row.push_back(rt);
    }
    const int along = axis_;
    const float left = padding.x, right = padding.y, top = padding.z, bottom = padding.w;
    const glm::vec2 lead{left, top}, trail{right, bottom};  // where the row / column starts and ends
    // The empty case is split off because size() - 1 is unsigned and would wrap round to a huge
    // gap total.
    float content = row.empty() ? 0.0f : spacing * static_cast<float>(row.size() - 1);
    for (RectTransform* rt : row) {
        // Measured before the loop below collapses the anchors, while a stretched child still
        // takes its share of the group's size.
        sizes.push_back(glm::max(rt->size(), glm::vec2(0.0f)));
        content += sizes.back()[along];
    }
    if (fit_content) {
        // Resize along the axis only; the pivot stays put, so the edge opposite it moves.
        const float wanted = content + lead[along] + trail[along];
        const float now = own->size()[along];
        // Only the difference is added, because size_delta comes on top of the parent's share: at
        // 300 units, 200 of them from the parent, a wanted 350 takes size_delta from 100 to 150.
        if (now != wanted) own->size_delta[along] += wanted - now;
    }
    // Comes after the fitting, so a group without active children still shrinks to its padding.
    if (row.empty()) return;

    const int a = static_cast<int>(child_alignment);
    // Relies on the enumerators' order, three to a row: middle_right is 5, so x is (5 % 3) * 0.5 =
    // 1 and y is 1 - (5 / 3) * 0.5 = 0.5.
    const glm::vec2 place{static_cast<float>(a % 3) * 0.5f, 1.0f - static_cast<float>(a / 3) * 0.5f};  // x: left..right, y: lower..upper
    // Read again here because fitting may just have changed the size.
    const glm::vec2 area = glm::max(own->size(), glm::vec2(0.0f));
    const glm::vec2 free = area - glm::vec2(left + right, top + bottom);
    // Along a row x grows from the left; along a column the first child is at the top.
    float cursor = along == 0 ? left + (free.x - content) * place.x : bottom + free.y - (free.y - content) * (1.0f - place.y);
    // In a column the cursor starts at the content's top edge: with 80 free above a bottom padding
    // of 10 and 50 of content, upper starts at 90 and lower at 60, ending at 10.
    for (std::size_t i = 0; i < row.size(); ++i) {
        RectTransform& rt = *row[i];
        const glm::vec2 s = sizes[i];
        glm::vec2 corner;
        if (along == 0) {
            corner = {cursor, bottom + (free.y - s.y) * place.y};
            cursor += s.x + spacing;
        } else {
            // The cursor is the child's top edge here, so its height comes off before the corner
            // is taken; in a row it is the left edge and moves on afterwards.
            cursor -= s.y;
            corner = {left + (free.x - s.x) * place.x, cursor};
            cursor -= spacing;
        }
        // With both anchors at zero the parent adds nothing to the size, so size() gives the same
        // value on the next run and repeated layouts do not drift.
        rt.anchor_min = rt.anchor_max = glm::vec2(0.0f);
        rt.size_delta = s;
        // anchored_position places the pivot, not the corner: corner 10, width 40 and pivot 0.5
        // give 30.
        rt.anchored_position = corner + rt.pivot * s;
    }
}

}  // namespace eng::ui

WK_ENUM_NAMES(eng::ui::ChildAlignment, "upperLeft", "upperCenter", "upperRight", "middleLeft", "middleCenter",
              "middleRight", "lowerLeft", "lowerCenter", "lowerRight");
// The axis is not among the fields; the constructor of each subclass sets it.
WK_COMPONENT(eng::ui::LayoutGroup, "Engine.UI.LayoutGroup") {
    f.field("spacing", &eng::ui::LayoutGroup::spacing);
    f.field("padding", &eng::ui::LayoutGroup::padding);
    f.field("childAlignment", &eng::ui::LayoutGroup::child_alignment);
    f.field("fitContent", &eng::ui::LayoutGroup::fit_content);
}
WK_COMPONENT(eng::ui::HorizontalLayoutGroup, "Engine.UI.HorizontalLayoutGroup") { f.base<eng::ui::LayoutGroup>(); }
WK_COMPONENT(eng::ui::VerticalLayoutGroup, "Engine.UI.VerticalLayoutGroup") { f.base<eng::ui::LayoutGroup>(); }
