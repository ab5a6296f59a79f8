#pragma once
// The builders behind the catalogue, one family per file.
#include <glm/gtc/quaternion.hpp>

#include "engine/mesh/mesh.h"
#include "engine/mesh/mesh_builder.h"

namespace eng::mesh::detail {

/// No rotation.
inline const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
/// A rotation from Euler angles in degrees.
inline glm::quat euler(float x, float y, float z) {
    return glm::quat(glm::radians(glm::vec3(x, y, z)));
}

// Tessellations shared by the catalogue.
inline constexpr Detail puff{.sides = 10, .rings = 8};
inline constexpr Detail limb{.sides = 10, .rings = 6};
inline constexpr Detail round{.sides = 16, .rings = 12};
inline constexpr Detail facets{.sides = 7, .rings = 4, .faceted = true};

// builtin_shapes.cpp
Mesh build_box();
Mesh build_sphere();
Mesh build_cylinder();
Mesh build_capsule();
Mesh build_plane();
Mesh build_rounded_box();
Mesh build_cone();
Mesh build_ball();

// builtin_animals.cpp
Mesh build_quadruped_woolly();
Mesh build_quadruped();

// builtin_figures.cpp
struct FigureLook {
    bool hat = false;
    bool cap = false;
    bool apron = false;
};
Mesh build_figure(const char* name, FigureLook look);

// builtin_props.cpp
Mesh build_fence_post();
Mesh build_fence_rails();
Mesh build_fence();
Mesh build_machine();
Mesh build_treadmill();
Mesh build_crate();
Mesh build_bale();
Mesh build_tuft();
Mesh build_coin();

// builtin_plants.cpp
Mesh build_tree();
Mesh build_pine();
Mesh build_bush();

}  // namespace eng::mesh::detail
