#pragma once
/// An axis-aligned rectangle in a plane (screen pixels, UI units).
#include <glm/vec2.hpp>

namespace eng {

/// A rectangle given by its minimum corner and size. It covers [x, x + width) × [y, y + height):
/// the minimum edges are inside, the maximum edges are not, so rectangles that share an edge
/// neither overlap nor both contain a point of it. Width and height are expected to be >= 0.
struct Rect {
    /// Minimum corner.
    float x = 0.0f;
    float y = 0.0f;
    /// Size.
    float width = 0.0f;
    float height = 0.0f;

    /// The rectangle spanning `min` … `max` (corners in any order).
    static Rect from_min_max(glm::vec2 min, glm::vec2 max);

    /// Minimum corner.
    glm::vec2 min() const { return {x, y}; }
    /// Maximum corner.
    glm::vec2 max() const { return {x + width, y + height}; }
    /// Centre point.
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Width and height.
    glm::vec2 size() const { return {width, height}; }

    /// Whether `point` lies in the half-open rectangle.
    bool contains(glm::vec2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    /// Whether the two rectangles share some area (touching edges do not count).
    bool overlaps(const Rect& other) const {
        return other.x < x + width && x < other.x + other.width && other.y < y + height &&
               y < other.y + other.height;
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

inline Rect Rect::from_min_max(glm::vec2 min, glm::vec2 max) {
    float lo_x = min.x < max.x ? min.x : max.x;
    float lo_y = min.y < max.y ? min.y : max.y;
    float hi_x = min.x < max.x ? max.x : min.x;
    float hi_y = min.y < max.y ? max.y : min.y;
    return Rect{lo_x, lo_y, hi_x - lo_x, hi_y - lo_y};
}

}  // namespace eng
