#pragma once
// The motion of one agent along a straight path: speed with acceleration and braking so that it
// stops exactly on the last corner, and the facing turned at a bounded rate. Private to engine/nav.
#include <array>
#include <cstdint>
#include <span>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/nav/nav_geometry.h"

namespace eng::nav::detail {

/// Corners an agent keeps of its path; a longer path is followed in pieces.
inline constexpr std::size_t max_corners = 12;

/// A straight path being followed. Corners lie on the mesh and every segment between them lies on
/// it too, so a follower that moves only along segments never leaves the mesh.
class PathFollower {
  public:
    /// Buffer the next path is written into before `assign`.
    std::span<glm::vec3> buffer() { return corners_; }
    /// Takes the first `count` corners of `buffer()` as the path; the first is the start.
    void assign(std::size_t count, bool truncated, bool partial);
    /// Forgets the path (keeps the current speed).
    void clear_path();
    /// Forgets the path and stands still.
    void halt();

    /// True while a corner is left to reach.
    bool has_path() const { return next_ < count_; }
    /// The path goes on after its last corner (the corner buffer was too small).
    bool truncated() const { return truncated_; }
    /// The path ends at the closest reachable point, short of the destination.
    bool partial() const { return partial_; }
    /// Length left from `pos` (on or near the path) to its last corner.
    float remaining(const glm::vec3& pos) const;
    /// True when a segment still ahead of `pos` crosses `area` on X and Z.
    bool crosses(const Aabb& area, const glm::vec3& pos) const;

    /// Picks this frame's speed: accelerates towards `top_speed`, never above what lets it brake
    /// to a stop at the last corner (unless the path is truncated), and takes `top_speed` drops at once.
    float pick_speed(const glm::vec3& pos, float dt, float top_speed, float acceleration);
    /// Moves `pos` along the path by `distance`; returns the distance left over when the last
    /// corner was reached on the way (0 otherwise).
    float move(glm::vec3& pos, float distance);

    float speed() const { return speed_; }
    /// Horizontal unit direction of the last movement (zero before any).
    glm::vec3 heading() const { return heading_; }
    glm::vec3 velocity() const { return heading_ * speed_; }

  private:
    std::array<glm::vec3, max_corners> corners_{};
    std::array<float, max_corners> tail_{};  // path length from corner i to the last corner
    std::uint8_t count_ = 0;
    std::uint8_t next_ = 0;
    bool truncated_ = false;
    bool partial_ = false;
    float speed_ = 0.0f;
    glm::vec3 heading_{0.0f};
};

/// `rotation` turned about +Y towards the horizontal `direction` by at most `max_degrees`.
glm::quat turn_towards(const glm::quat& rotation, const glm::vec3& direction, float max_degrees);

}  // namespace eng::nav::detail
