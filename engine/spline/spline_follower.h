#pragma once
/// A component that carries its scene object along a `SplinePath`.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/event.h"
#include "engine/spline/spline_cursor.h"

namespace eng {

class SplinePath;
template <class T>
class Fields;

/// Authored fields: `spline` (reference to a SplinePath), `position` (distance from the start in
/// world units), `speed` (world units per second), `playing` (whether it plays from the start),
/// `faceAlongPath` (turn the object's forward along the tangent).
///
/// Once per frame, in the library update, an enabled follower on an active object with a spline:
///   1. while playing, moves its position by speed × frame time, clamped to [0, length];
///   2. sets its object's world position to the spline's point there (and, with face-along-path,
///      its forward to the tangent), paused or not;
///   3. when this move reached the end while playing, raises `end_reached` once; it is raised again
///      only after the follower left the end (its position or spline was set, or it travelled
///      back) and arrived once more.
/// Without a spline (never set, cleared, or its path destroyed) the follower leaves its object
/// alone and keeps its position value.
class SplineFollower : public Component {
public:
    /// The path followed, or null.
    SplinePath* spline() const;
    /// Whether a live path is set.
    bool has_spline() const { return spline() != nullptr; }
    /// Follows `path` from the current position (clamped to its length at the next update); null
    /// clears.
    void set_spline(SplinePath* path);
    /// Stops following any path; the object stays where it is.
    void clear_spline() { set_spline(nullptr); }

    /// Distance from the start of the path in world units.
    float position() const { return cursor().position(); }
    /// Moves to `distance` along the path (applied at the next update).
    void set_position(float distance) { cursor().set_position(distance); }
    /// World units per second; negative travels back towards the start.
    float speed() const { return cursor().speed(); }
    /// Sets the speed in world units per second.
    void set_speed(float speed) { cursor().set_speed(speed); }

    /// Starts or resumes travelling.
    void play() { cursor().play(); }
    /// Stops travelling; the object is still held at its position on the path.
    void pause() { cursor().pause(); }
    /// Whether the follower travels at its updates.
    bool is_playing() const { return cursor().playing(); }

    /// Whether the object's forward is turned along the path.
    bool face_along_path() const { return face_along_path_; }
    /// Turns facing along the path on or off.
    void set_face_along_path(bool face) { face_along_path_ = face; }

    /// Raised with this follower when it reaches the end of its path while playing (see above).
    /// Add listeners with `end_reached().add(...)`; remove every listener with `clear()`.
    Event<SplineFollower&>& end_reached() { return end_reached_; }

    /// One frame of travel (called by the follower system).
    void advance(float dt);

    /// Joins the follower system.
    void on_enable() override;
    /// Leaves the follower system.
    void on_disable() override;

    /// Lists the authored fields for data files.
    static void describe_fields(Fields<SplineFollower>& f);

private:
    // The cursor, starting from the authored values on first use. Its spline pointer is only
    // used while `path_` is alive.
    SplineCursor& cursor() const;
    const Spline* sync();

    Ref<SplinePath> path_;
    float authored_position_ = 0.0f;
    float authored_speed_ = 0.0f;
    bool authored_playing_ = false;
    bool face_along_path_ = false;
    mutable SplineCursor cursor_;
    mutable bool authored_applied_ = false;
    Event<SplineFollower&> end_reached_;
};

}  // namespace eng
