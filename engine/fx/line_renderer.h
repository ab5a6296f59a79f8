#pragma once
/// A polyline through points, drawn as a ribbon with width, colours, corners, end caps and an
/// optional scrolling pattern (see LineStyle). The points are in the object's local space or in
/// the world (`use_world_space`). It is visible while enabled on an active object and it has at
/// least two points; headless code reads the same state the window draws.
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/fx/line_mesh.h"
#include "engine/fx/line_style.h"

namespace eng::fx {

class LineRenderer : public Component {
public:
    /// The points, in local or world space.
    std::vector<glm::vec3> positions;
    /// True: `positions` are world points; false: local to the object (they move with it).
    bool use_world_space = true;
    LineStyle style;

    std::size_t position_count() const { return positions.size(); }
    /// Grows (new points at the origin) or shrinks the point list, keeping the first points.
    void set_position_count(std::size_t count);
    /// A point as stored; an index out of range logs an error and gives the origin.
    glm::vec3 get_position(std::size_t index) const;
    /// Sets a stored point; an index out of range logs an error and changes nothing.
    void set_position(std::size_t index, glm::vec3 position);
    void set_positions(std::span<const glm::vec3> points);

    /// Enabled on an active object, with two points or more.
    bool is_visible() const;
    /// The points in world space, into `out` (cleared first).
    void world_points(std::vector<glm::vec3>& out) const;
    /// Length of the drawn polyline, world units.
    float world_length() const;
    /// How the ribbon faces for a camera at `eye` (flat lines: across the object's up).
    LineFacing facing(glm::vec3 eye) const;
    /// Appends the ribbon seen from `eye` to `mesh`; `points` is working storage.
    void build_mesh(glm::vec3 eye, std::vector<glm::vec3>& points, LineMesh& mesh) const;
    /// Where the pattern stands along the line: scroll speed × game time while enabled.
    float pattern_offset() const { return pattern_offset_; }
    /// Advances the pattern by `dt` seconds (FxSystem calls it every frame).
    void advance(float dt);

    void on_enable() override;
    void on_disable() override;

private:
    float pattern_offset_ = 0.0f;
};

}  // namespace eng::fx
