#pragma once
/// A path component: authored points joined into a `Spline`, queried in world space by distance
/// in world units from its first point.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/spline/spline.h"

namespace eng {

template <class T>
class Fields;

/// Authored fields: `points` (list of [x, y, z]), `localSpace` (the points are in this object's
/// space; default false: world space), `kind` ("catmull_rom" (default) or "polyline").
///
/// The spline is built in world space when the component is created (or first queried, if that
/// comes earlier) and again after `set_points` or `rebuild`: a path with local points takes its
/// object's pose at that moment and does not follow the object afterwards. Points that are not
/// finite are logged as an error naming the object and skipped.
class SplinePath : public Component {
public:

    /// The spline in world space, built if needed. Its address stays the same across rebuilds.
    const Spline& spline() const;
    /// Length in world units.
    float length() const { return spline().length(); }
    /// The world point `distance` units from the start (clamped to [0, length]).
    glm::vec3 position_at(float distance) const { return spline().position_at(distance); }
    /// Unit direction of travel at `distance` (zero for fewer than two distinct points).
    glm::vec3 tangent_at(float distance) const { return spline().tangent_at(distance); }

    /// The authored points (in world or local space, see `local_space`).
    const std::vector<glm::vec3>& points() const { return points_; }
    /// Whether the points are in this object's space.
    bool local_space() const { return local_space_; }
    /// How the points are joined.
    SplineKind kind() const { return kind_; }
    /// Replaces the points and rebuilds the spline now.
    void set_points(std::vector<glm::vec3> points, bool local_space = false);
    /// Changes how the points are joined and rebuilds the spline now.
    void set_kind(SplineKind kind);
    /// Rebuilds the spline from the points (taking the object's current pose for local points).
    void rebuild();

    /// Builds the spline from the object's pose now.
    void on_create() override { rebuild(); }

    /// Lists the authored fields for data files.
    static void describe_fields(Fields<SplinePath>& f);

private:
    std::vector<glm::vec3> points_;
    bool local_space_ = false;
    SplineKind kind_ = SplineKind::catmull_rom;
    mutable Spline spline_;
    mutable bool built_ = false;
};

}  // namespace eng
