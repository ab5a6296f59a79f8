#pragma once
/// The rectangle of a UI object, laid out in its parent's rectangle (canvas units). It sits next to
/// the object's Transform and drives that transform's local position:
///
///   anchor corners  parent rect min + parent size × anchor_min (and × anchor_max)
///   size            (anchor max corner − anchor min corner) + size_delta
///   pivot point     lerp(anchor min corner, anchor max corner, pivot) + anchored_position
///   local position  the pivot point, in the parent's local space (whose origin is the parent's
///                   pivot); z is left as authored
///   rect            in the object's own local space: min = −pivot × size, then size
///
/// Local rotation and scale stay authored, so the world corners follow them. A root canvas sizes
/// its own rectangle (see canvas.h). An object whose parent has no RectTransform keeps its
/// transform and uses size_delta as its size.
#include <array>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/math/rect.h"

namespace eng::ui {

class Canvas;

class RectTransform : public Component {
public:
    /// Anchors in the parent rectangle, 0..1 per axis (min ≤ max for a stretched rectangle).
    glm::vec2 anchor_min{0.5f};
    glm::vec2 anchor_max{0.5f};
    /// Pivot point's offset from its anchor reference point, in canvas units.
    glm::vec2 anchored_position{0.0f};
    /// Size added to the anchors' span, in canvas units.
    glm::vec2 size_delta{100.0f};
    /// The rectangle's own reference point, 0..1 per axis ((0, 0) bottom-left).
    glm::vec2 pivot{0.5f};

    /// The rectangle's size in canvas units (components may be negative for inverted anchors).
    glm::vec2 size() const;
    /// The rectangle in local space (origin at the pivot), negative sizes clamped to 0.
    Rect rect() const;
    /// The RectTransform of the parent object, or null.
    RectTransform* parent_rect() const;
    /// The nearest canvas on this object or its ancestors.
    Canvas* canvas() const;

    /// Brings the transforms of this object and its ancestors up to the root canvas in line with
    /// their rectangles (and their parents' layout groups).
    void refresh();
    /// World corners, after `refresh`: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> world_corners();

    /// Sets the local position from the parent's rectangle (no refresh of the parent).
    void place_in(const RectTransform& parent);
};

}  // namespace eng::ui
