/*
 * Builds a world-space spline from authored points and keeps it until the next rebuild, which the
 * setters trigger at once and a first query triggers if none has run yet.
 */
#include "engine/spline/spline_path.h"

#include <string>

#include "engine/data/fields.h"
#include "engine/platform/log.h"

WK_ENUM_NAMES(eng::SplineKind, "polyline", "catmull_rom");
WK_COMPONENT(eng::SplinePath, "SplinePath") { eng::SplinePath::describe_fields(f); }

namespace eng {

void SplinePath::describe_fields(Fields<SplinePath>& f) {
    f.field("points", &SplinePath::points_);
    f.field("localSpace", &SplinePath::local_space_);
    f.field("kind", &SplinePath::kind_);
}

const Spline& SplinePath::spline() const {
    if (!built_) const_cast<SplinePath*>(this)->rebuild();
    return spline_;
}

void SplinePath::set_points(std::vector<glm::vec3> points, bool local_space) {
    points_ = std::move(points);
    local_space_ = local_space;
    rebuild();
}

void SplinePath::set_kind(SplineKind kind) {
    kind_ = kind;
    rebuild();
}

void SplinePath::rebuild() {
    built_ = true;
    const auto problems = validate_spline_points(points_);
    for (const auto& p : problems) log::error("[SplinePath] '" + scene_object().name() + "': " + p + "; the point is skipped");
    // Works on a copy, so points_ stays in its authored space and a later rebuild does not
    // transform it twice.
    std::vector<glm::vec3> world = points_;
    if (local_space_)
        for (glm::vec3& p : world) p = transform().transform_point(p);
    // Assigned into the same member, so pointers held by follower cursors stay valid.
    spline_ = Spline(std::move(world), kind_);
}

}  // namespace eng
