/*
 * Moves a distance along a borrowed spline and reports each arrival at its end once. One flag
 * remembers the report, and it is cleared by setting the position or spline or by an advance that
 * stops short of the end.
 */
#include "engine/spline/spline_cursor.h"

#include <algorithm>

#include "engine/spline/spline.h"

namespace eng {

void SplineCursor::set_spline(const Spline* spline) {
    spline_ = spline;
    end_reported_ = false;
}

void SplineCursor::set_position(float distance) {
    position_ = distance;
    end_reported_ = false;
}

bool SplineCursor::advance(float dt) {
    if (!playing_ || spline_ == nullptr) return false;
    const float length = spline_->length();
    float next = position_ + speed_ * std::max(dt, 0.0f);
    // At position 9 of 10, speed 4 and dt 0.5 give 11, held to 10.
    position_ = next >= 0.0f ? std::min(next, length) : 0.0f;  // NaN counts as the start
    // On a zero-length spline this is never true, so the first advance already reports arrival.
    if (position_ < length) {
        end_reported_ = false;
        return false;
    }
    if (end_reported_) return false;
    end_reported_ = true;
    return true;
}

bool SplineCursor::at_end() const {
    return spline_ != nullptr && position_ >= spline_->length();
}

glm::vec3 SplineCursor::world_position() const {
    return spline_ != nullptr ? spline_->position_at(position_) : glm::vec3(0.0f);
}

glm::vec3 SplineCursor::tangent() const {
    return spline_ != nullptr ? spline_->tangent_at(position_) : glm::vec3(0.0f);
}

}  // namespace eng
