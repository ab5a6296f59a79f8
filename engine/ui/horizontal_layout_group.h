#pragma once
/// Lays out the active children of its object's rectangle in a row, left to right in sibling
/// order, `spacing` apart, inside the padding. Children keep their size; the row as a whole and
/// each child within the row's height are placed by `child_alignment`. The group drives each
/// child's anchors (collapsed onto the parent's bottom-left corner), size_delta (its current size)
/// and anchored_position whenever the layout is updated.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace eng::ui {

/// Where children sit in the free space: vertical (upper, middle, lower) × horizontal.
enum class ChildAlignment : std::uint8_t {
    upper_left, upper_center, upper_right,
    middle_left, middle_center, middle_right,
    lower_left, lower_center, lower_right,
};

class HorizontalLayoutGroup : public Component {
public:
    /// Gap between neighbours in canvas units.
    float spacing = 0.0f;
    /// Inner margins in canvas units: left, right, top, bottom.
    glm::vec4 padding{0.0f};
    ChildAlignment child_alignment = ChildAlignment::upper_left;

    /// Places the children now (the layout update calls this before placing them).
    void arrange();
};

}  // namespace eng::ui
