/*
 * Places children in two passes: the first measures them and sums the row's width, the second
 * writes their anchors, sizes and positions from left to right. Alignment needs the full width
 * before the first child can be placed.
 */
#include "engine/ui/horizontal_layout_group.h"

#include <vector>

#include "engine/data/fields.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

void HorizontalLayoutGroup::arrange() {
    const auto* own = get_component<RectTransform>();
    if (!own) return;
    std::vector<RectTransform*> row;
    for (Transform* child : transform().children()) {
        SceneObject& o = child->scene_object();
        if (!o.active_in_hierarchy()) continue;
        if (auto* rt = o.get_component<RectTransform>()) row.push_back(rt);
    }
    // This also keeps `row.size() - 1` below from wrapping around on an empty row.
    if (row.empty()) return;

    // For example middle_right is 5: 5 % 3 = 2 gives along_x 1, and 5 / 3 = 1 gives along_y 0.5.
    const int a = static_cast<int>(child_alignment);
    const float along_x = static_cast<float>(a % 3) * 0.5f;   // left, centre, right
    const float along_y = 1.0f - static_cast<float>(a / 3) * 0.5f;  // upper, middle, lower
    const glm::vec2 area = glm::max(own->size(), glm::vec2(0.0f));
    const float left = padding.x, right = padding.y, top = padding.z, bottom = padding.w;

    std::vector<glm::vec2> sizes;
    sizes.reserve(row.size());
    float content = spacing * static_cast<float>(row.size() - 1);
    for (RectTransform* rt : row) {
        sizes.push_back(glm::max(rt->size(), glm::vec2(0.0f)));
        content += sizes.back().x;
    }
    // With an area 300 wide, padding of 10 on both sides and 200 of content, 80 is free, so a
    // centred row starts at 50. Too wide a row makes the free space negative and, unless
    // left-aligned, starts before the left padding.
    float x = left + (area.x - left - right - content) * along_x;
    const float free_height = area.y - top - bottom;
    for (std::size_t i = 0; i < row.size(); ++i) {
        RectTransform& rt = *row[i];
        const glm::vec2 s = sizes[i];
        const float y = bottom + (free_height - s.y) * along_y;
        rt.anchor_min = rt.anchor_max = glm::vec2(0.0f);
        rt.size_delta = s;
        // (x, y) is the child's bottom-left corner; adding `pivot * s` gives the position of its
        // pivot.
        rt.anchored_position = glm::vec2(x, y) + rt.pivot * s;
        x += s.x + spacing;
    }
}

}  // namespace eng::ui

WK_ENUM_NAMES(eng::ui::ChildAlignment, "upperLeft", "upperCenter", "upperRight", "middleLeft", "middleCenter",
              "middleRight", "lowerLeft", "lowerCenter", "lowerRight");
WK_COMPONENT(eng::ui::HorizontalLayoutGroup, "Engine.UI.HorizontalLayoutGroup") {
    f.field("spacing", &eng::ui::HorizontalLayoutGroup::spacing);
    f.field("padding", &eng::ui::HorizontalLayoutGroup::padding);
    f.field("childAlignment", &eng::ui::HorizontalLayoutGroup::child_alignment);
}
