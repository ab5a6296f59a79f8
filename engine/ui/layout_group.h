#pragma once
/// Lays out the active children of its object's rectangle in a row (HorizontalLayoutGroup: left
/// to right) or a column (VerticalLayoutGroup: top to bottom), in sibling order, `spacing` apart,
/// inside the padding. Children keep their size; the row or column as a whole, and each child
/// across it, are placed by `child_alignment`. The group drives each child's anchors (collapsed
/// onto the parent's bottom-left corner), size_delta (its current size) and anchored_position
/// whenever the layout is updated. With `fit_content` the group's own rectangle grows or shrinks
/// along the layout's direction to hold its children (a scroll view's content list), keeping its
/// pivot where it is.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace eng::ui {

/// Where children sit in the free space: vertical (upper, middle, lower) × horizontal.
enum class ChildAlignment : std::uint8_t {
    upper_left, upper_center, upper_right,
    middle_left, middle_center, middle_right,
    lower_left, lower_center, lower_right,
};

class LayoutGroup : public Component {
public:
    /// Gap between neighbours in canvas units.
    float spacing = 0.0f;
    /// Inner margins in canvas units: left, right, top, bottom.
    glm::vec4 padding{0.0f};
    ChildAlignment child_alignment = ChildAlignment::upper_left;
    /// The group's rectangle is sized to its children along the layout's direction.
    bool fit_content = false;

    /// Places the children now (the layout update calls this before placing them).
    void arrange();

protected:
    /// 0: a row, 1: a column.
    explicit LayoutGroup(int axis) : axis_(axis) {}

private:
    int axis_;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(0) {}
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(1) {}
};

}  // namespace eng::ui
