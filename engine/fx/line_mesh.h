#pragma once
/// The triangles of a line's ribbon: built from world points and a style, on the CPU, headless.
/// The window uploads them as they are; tests read them to check widths, corners and caps.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/fx/line_style.h"

namespace eng::fx {

struct LineVertex {
    glm::vec3 position{0.0f};
    /// Distance along the line from its first point, world units (the pattern's coordinate).
    float along = 0.0f;
    /// Signed distance across the line from its middle (negative: left), world units; 0 at
    /// the centre of a round piece, whose rim has the half width.
    float across = 0.0f;
    /// Half the line's width here.
    float half_width = 0.0f;
    /// 1 on pieces drawn solid whatever the pattern (arrowheads), else 0.
    float solid = 0.0f;
    glm::vec4 colour{1.0f};
};

/// Triangles (three indices each) over vertices; reused between frames.
struct LineMesh {
    std::vector<LineVertex> vertices;
    std::vector<std::uint32_t> indices;
    /// The builder's working copy of a line's body (points and their distances along it), kept
    /// here so that building again allocates nothing.
    std::vector<glm::vec3> body_points;
    std::vector<float> body_along;
    void clear() {
        vertices.clear();
        indices.clear();
    }
};

/// What a ribbon faces: a fixed normal (flat lines), or the eye (lines facing the view).
struct LineFacing {
    LineAlignment alignment = LineAlignment::flat;
    /// The ribbon's normal for flat lines (the object's up).
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    /// The camera's position for lines facing the view.
    glm::vec3 eye{0.0f};
};

/// Appends the ribbon of `points` (world space, consecutive duplicates ignored) to `mesh`. Fewer
/// than two distinct points add nothing. Allocates only when the mesh outgrows its capacity.
void build_line_mesh(std::span<const glm::vec3> points, const LineStyle& style, const LineFacing& facing,
                     LineMesh& mesh);

}  // namespace eng::fx
