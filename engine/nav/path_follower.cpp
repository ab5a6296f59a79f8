/*
 * Moves an agent along a line of corners and turns a rotation towards a direction. The corners
 * must be in the buffer before `assign` derives the path from them. After that `next_` is the
 * shared cursor: `move` advances it, while `remaining` and `crosses` look only at what lies from
 * it onwards. `pick_speed` takes its braking limit from that remaining length.
 */
#include "engine/nav/path_follower.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace eng::nav::detail {

void PathFollower::assign(std::size_t count, bool truncated, bool partial) {
    count_ = static_cast<std::uint8_t>(std::min(count, max_corners));
    // Corner 0 is the start, so the first target is corner 1; a path of one corner gets next_ ==
    // count_ and counts as finished.
    next_ = count_ > 1 ? 1 : count_;
    truncated_ = truncated;
    partial_ = partial;
    float tail = 0.0f;
    // Walking backwards adds each segment once: corners at 0, 3 and 7 on a line give tails 7, 4
    // and 0.
    for (int i = static_cast<int>(count_) - 1; i >= 0; --i) {
        tail_[i] = tail;
        if (i > 0) tail += glm::distance(corners_[i], corners_[i - 1]);
    }
}

void PathFollower::clear_path() {
    count_ = next_ = 0;
    truncated_ = partial_ = false;
}

void PathFollower::halt() {
    clear_path();
    speed_ = 0.0f;
}

float PathFollower::remaining(const glm::vec3& pos) const {
    if (!has_path()) return 0.0f;
    return glm::distance(pos, corners_[next_]) + tail_[next_];
}

bool PathFollower::crosses(const Aabb& area, const glm::vec3& pos) const {
    glm::vec3 from = pos;
    for (std::uint8_t i = next_; i < count_; ++i) {
        const Aabb segment{glm::min(from, corners_[i]), glm::max(from, corners_[i])};
        if (segment.overlaps_xz(area)) return true;
        from = corners_[i];
    }
    return false;
}

float PathFollower::pick_speed(const glm::vec3& pos, float dt, float top_speed, float acceleration) {
    const float left = truncated_ ? std::numeric_limits<float>::infinity() : remaining(pos);
    // Braking from v to rest takes v * v / (2 * a): with acceleration 4 and 2 units left the cap
    // is 4.
    const float braking = std::sqrt(2.0f * acceleration * left);
    speed_ = std::max(0.0f, std::min({speed_ + acceleration * dt, top_speed, braking}));
    return speed_;
}

float PathFollower::move(glm::vec3& pos, float distance) {
    while (next_ < count_) {
        const glm::vec3 to = corners_[next_] - pos;
        const float d = glm::length(to);
        const glm::vec3 flat{to.x, 0.0f, to.z};
        if (const float h = glm::length(flat); h > 1e-6f) heading_ = flat / h;
        // A zero-length segment fails this test for a distance of 0 or more, so the division by
        // `d` is not reached with 0.
        if (distance < d) {
            pos += to * (distance / d);
            return 0.0f;
        }
        pos = corners_[next_];
        distance -= d;
        ++next_;
    }
    return distance;
}

glm::quat turn_towards(const glm::quat& rotation, const glm::vec3& direction, float max_degrees) {
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const float fl = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    const float dl = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    if (fl < 1e-4f || dl < 1e-4f) return rotation;  // facing straight up or down, or no direction
    // Turn angle t from the facing to the direction, about +Y (yaw = atan2(x, z)), as cos and sin.
    const float c = (forward.x * direction.x + forward.z * direction.z) / (fl * dl);
    const float s = (direction.x * forward.z - direction.z * forward.x) / (fl * dl);
    // A direction straight behind also gives s near 0; the sign of c tells the two apart.
    if (c > 0.0f && std::abs(s) < 1e-5f) return rotation;  // already facing it
    // Every agent of a world turns by the same budget in a frame: its trigonometry is kept.
    struct Budget {
        float degrees = -1.0f, cos = 1.0f, half_cos = 1.0f, half_sin = 0.0f;
    };
    thread_local Budget budget;
    if (max_degrees != budget.degrees) {
        const float limit = glm::radians(std::max(max_degrees, 0.0f));
        budget = {max_degrees, std::cos(limit), std::cos(0.5f * limit), std::sin(0.5f * limit)};
    }
    float half_cos, half_sin;
    // Half-angle formulas: c = 0, a quarter turn, gives 0.7071 for both halves. The max guards
    // against c rounding past 1.
    if (c >= budget.cos) {  // within this step's budget: face it exactly, without trigonometry
        half_cos = std::sqrt(std::max(0.0f, 0.5f * (1.0f + c)));
        half_sin = std::copysign(std::sqrt(std::max(0.0f, 0.5f * (1.0f - c))), s);
    } else {
        half_cos = budget.half_cos;
        half_sin = std::copysign(budget.half_sin, s);
    }
    const glm::quat turn{half_cos, 0.0f, half_sin, 0.0f};
    return glm::normalize(turn * rotation);
}

}  // namespace eng::nav::detail
