/*
 * Keeps a polyline and turns it into ribbon triangles for a given eye. build_mesh drives this:
 * world_points converts the stored points, facing supplies the normal and eye, and build_line_mesh
 * appends the triangles. Enabling registers the line with FxSystem; disabling removes it.
 */
#include "engine/fx/line_renderer.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/fx/fx_system.h"
#include "engine/platform/log.h"

namespace eng::fx {

void LineRenderer::set_position_count(std::size_t count) { positions.resize(count, glm::vec3(0.0f)); }

glm::vec3 LineRenderer::get_position(std::size_t index) const {
    if (index < positions.size()) return positions[index];
    log::error("[LineRenderer] " + describe() + ": no point " + std::to_string(index) + " (it has " +
               std::to_string(positions.size()) + ")");
    return glm::vec3(0.0f);
}

void LineRenderer::set_position(std::size_t index, glm::vec3 position) {
    if (index < positions.size()) {
        positions[index] = position;
        return;
    }
    log::error("[LineRenderer] " + describe() + ": cannot set point " + std::to_string(index) + " (it has " +
               std::to_string(positions.size()) + ")");
}

void LineRenderer::set_positions(std::span<const glm::vec3> points) { positions.assign(points.begin(), points.end()); }

// Counts stored points, so two coincident ones pass here although build_line_mesh then adds
// nothing.
bool LineRenderer::is_visible() const { return is_active_and_enabled() && positions.size() >= 2; }

// `out` must not be `positions` itself, since clearing it first would lose the points.
void LineRenderer::world_points(std::vector<glm::vec3>& out) const {
    out.clear();
    if (use_world_space) {
        out.assign(positions.begin(), positions.end());
        return;
    }
    const glm::mat4& m = transform().local_to_world();
    for (const glm::vec3& p : positions) out.emplace_back(m * glm::vec4(p, 1.0f));
}

// Measures after the transform, so scale counts: local points 3 apart under a scale of 2 give 6.
float LineRenderer::world_length() const {
    float length = 0.0f;
    const glm::mat4& m = transform().local_to_world();
    for (std::size_t i = 1; i < positions.size(); ++i) {
        const glm::vec3 a = use_world_space ? positions[i - 1] : glm::vec3(m * glm::vec4(positions[i - 1], 1.0f));
        const glm::vec3 b = use_world_space ? positions[i] : glm::vec3(m * glm::vec4(positions[i], 1.0f));
        length += glm::distance(a, b);
    }
    return length;
}

LineFacing LineRenderer::facing(glm::vec3 eye) const { return {style.alignment, transform().up(), eye}; }

void LineRenderer::build_mesh(glm::vec3 eye, std::vector<glm::vec3>& points, LineMesh& mesh) const {
    world_points(points);
    build_line_mesh(points, style, facing(eye), mesh);
}

void LineRenderer::advance(float dt) {
    pattern_offset_ += style.scroll_speed * dt;
    // Kept within one period so the offset never loses precision over a long run.
    const float period = style.dash_length + style.gap_length;
    // Dropping whole periods leaves the pattern where it was, and fmod keeps the sign for backward
    // scrolling. With a period of 0.8 the wrap waits until past 800: 800.5 becomes 0.5.
    if (period > 0.0f && std::abs(pattern_offset_) > 1000.0f * period)
        pattern_offset_ = std::fmod(pattern_offset_, period);
}

void LineRenderer::on_enable() { FxSystem::current().add(*this); }

void LineRenderer::on_disable() {
    // The system may be absent by now, in which case there is nothing to leave.
    if (auto* s = World::current().find_system<FxSystem>()) s->remove(*this);
}

}  // namespace eng::fx
