#pragma once
/// An axis-aligned box in world units.
#include <glm/vec3.hpp>

namespace eng {

/// An axis-aligned box given by its centre and half-size. Faces count as inside: a point on a
/// face is contained, and boxes that touch intersect. Extents are expected to be >= 0.
struct Bounds {
    /// Centre of the box.
    glm::vec3 center{0.0f};
    /// Half the size along each axis.
    glm::vec3 extents{0.0f};

    /// The box spanning `min` … `max` (corners in any order).
    static Bounds from_min_max(glm::vec3 min, glm::vec3 max);

    /// The corner of smallest coordinates.
    glm::vec3 min() const { return center - extents; }
    /// The corner of largest coordinates.
    glm::vec3 max() const { return center + extents; }
    /// The full size along each axis (twice the extents).
    glm::vec3 size() const { return extents * 2.0f; }

    /// Grows the box just enough to contain `point`.
    void encapsulate(glm::vec3 point);
    /// Grows the box just enough to contain `other`.
    void encapsulate(const Bounds& other);
    /// Grows the box by `amount` in total along every axis (half on each side).
    void expand(float amount);

    /// Whether `point` lies inside or on the box.
    bool contains(glm::vec3 point) const;
    /// Whether the two boxes overlap or touch.
    bool intersects(const Bounds& other) const;

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace eng
