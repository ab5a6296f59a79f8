#pragma once
/// The primitive shapes the renderer draws by kind. Sizes at a scale of 1 ("unit" shapes,
/// centred on the origin):
///   box       1 × 1 × 1
///   sphere    diameter 1
///   cylinder  diameter 1, height 2 along Y (flat caps)
///   capsule   diameter 1, height 2 along Y (hemispherical caps of radius 0.5)
///   plane     1 × 1 in XZ at y = 0, visible from +Y only
/// Their meshes are the built-in meshes of the same names (engine/mesh).
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

namespace eng::mesh {
struct Mesh;
}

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

/// The unit mesh of `shape` (smooth normals on curved parts, hard edges elsewhere).
const mesh::Mesh& shape_mesh(Shape shape);

}  // namespace eng::window
