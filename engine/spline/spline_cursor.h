#pragma once
/// A position travelling along a spline: the state of a follower, without the object it moves.
#include <glm/vec3.hpp>

namespace eng {

class Spline;

/// Travels along a spline at a speed while playing, measured by distance from the spline's start.
/// It stops at the end (and at the start when the speed is negative) and reports reaching the end
/// once per arrival: `advance` returns true on the first advance that finds it at the end while
/// playing, and again only after it has left the end (moved back, or its position or spline was
/// set) and arrived once more. The spline must outlive the cursor or be cleared from it.
class SplineCursor {
  public:
    SplineCursor() = default;
    /// A paused cursor at the start of `spline`.
    explicit SplineCursor(const Spline* spline) : spline_(spline) {}

    /// The spline travelled, or null.
    const Spline* spline() const { return spline_; }
    /// Whether a spline is set.
    bool has_spline() const { return spline_ != nullptr; }
    /// Sets (or, with null, clears) the spline; keeps the position, clamped at the next advance.
    void set_spline(const Spline* spline);

    /// Distance from the spline's start in world units.
    float position() const { return position_; }
    /// Moves to `distance` (clamped to the spline's length at the next advance).
    void set_position(float distance);

    /// World units per second; negative travels back towards the start.
    float speed() const { return speed_; }
    void set_speed(float speed) { speed_ = speed; }

    /// Whether `advance` moves the cursor.
    bool playing() const { return playing_; }
    void play() { playing_ = true; }
    void pause() { playing_ = false; }

    /// While playing with a spline: moves by `speed` × `dt` (negative `dt` counts as 0), clamped
    /// to [0, length], and returns true when this advance reports the arrival at the end.
    /// Otherwise changes nothing and returns false.
    bool advance(float dt);

    /// Whether the cursor is at the end of its spline (false without a spline).
    bool at_end() const;
    /// The point of the spline at the cursor (the origin without a spline).
    glm::vec3 world_position() const;
    /// Unit direction of travel of the spline at the cursor (zero without a spline).
    glm::vec3 tangent() const;

  private:
    const Spline* spline_ = nullptr;
    float position_ = 0.0f;
    float speed_ = 0.0f;
    bool playing_ = false;
    bool end_reported_ = false;
};

}  // namespace eng
