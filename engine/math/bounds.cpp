/*
 * Converts between corner and centre form to grow and test axis-aligned boxes.
 */
#include "engine/math/bounds.h"

#include <glm/common.hpp>

namespace eng {

Bounds Bounds::from_min_max(glm::vec3 min, glm::vec3 max) {
    // Sorting each axis separately accepts any two opposite corners and keeps the extents from
    // going negative.
    glm::vec3 lo = glm::min(min, max);
    glm::vec3 hi = glm::max(min, max);
    return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// A default box is the single point at the origin, so growing one keeps the origin inside.
void Bounds::encapsulate(glm::vec3 point) {
    *this = from_min_max(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::encapsulate(const Bounds& other) {
    *this = from_min_max(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

void Bounds::expand(float amount) {
    // Extents are half sizes: an amount of 2 adds 1 here and 2 to the full size.
    extents += glm::vec3(amount * 0.5f);
}

bool Bounds::contains(glm::vec3 point) const {
    glm::vec3 lo = min();
    glm::vec3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Bounds::intersects(const Bounds& other) const {
    // Boxes meet only if their intervals overlap on all three axes; a gap on one is enough to
    // separate them.
    glm::vec3 a_lo = min(), a_hi = max(), b_lo = other.min(), b_hi = other.max();
    return a_lo.x <= b_hi.x && a_hi.x >= b_lo.x && a_lo.y <= b_hi.y && a_hi.y >= b_lo.y && a_lo.z <= b_hi.z &&
           a_hi.z >= b_lo.z;
}

}  // namespace eng
