#pragma once
/// The primitive shapes the renderer draws and the geometry it generates for them. Sizes at a
/// scale of 1 ("unit" shapes, centred on the origin):
///   box       1 × 1 × 1
///   sphere    diameter 1
///   cylinder  diameter 1, height 2 along Y (flat caps)
///   capsule   diameter 1, height 2 along Y (hemispherical caps of radius 0.5)
///   plane     1 × 1 in XZ at y = 0, visible from +Y only
/// The caller scales them with the model matrix (a capsule scaled unevenly stretches its caps).
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace eng::window {

/// A primitive the renderer can draw.
enum class Shape : std::uint8_t { box, sphere, cylinder, capsule, plane };

/// Every shape, in declaration order.
inline constexpr Shape all_shapes[] = {Shape::box, Shape::sphere, Shape::cylinder, Shape::capsule,
                                       Shape::plane};

/// "box", "sphere", "cylinder", "capsule" or "plane".
std::string_view shape_name(Shape shape);

/// Half the size of the shape's bounding box at a scale of 1.
glm::vec3 shape_half_extents(Shape shape);

/// One vertex of a generated mesh: position and unit outward normal.
struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

/// A triangle mesh. Invariant: for every triangle (a, b, c),
/// cross(b - a, c - a) points the way of the outward normals of its vertices, and no triangle is
/// degenerate.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

/// Generates the unit mesh of `shape` (smooth normals on curved parts, hard edges elsewhere).
MeshData build_mesh(Shape shape);

}  // namespace eng::window
