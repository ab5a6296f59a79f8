// The primitives: unit sizes, centred on the origin, one part ("body") that takes the renderer's
// colour. box, sphere, cylinder, capsule and plane keep the sizes shape renderers have always had.
#include "engine/mesh/detail/builtin_meshes.h"
#include "engine/mesh/mesh_builder.h"

namespace eng::mesh::detail {
namespace {

constexpr int round_sides = 32;

Mesh single(const char* name, const Piece& piece, bool faceted = false) {
    MeshBuilder b(name);
    b.add(piece, glm::mat4(1.0f), faceted);
    return b.finish();
}

}  // namespace

Mesh build_box() {
    return single("box", box_piece());
}
Mesh build_sphere() {
    return single("sphere", sphere_piece(round_sides, 16));
}
Mesh build_cylinder() {
    return single("cylinder", frustum_piece(round_sides, 0.5f, 0.5f));
}
Mesh build_capsule() {
    return single("capsule", capsule_piece(round_sides, 8, 0.5f));
}
Mesh build_plane() {
    return single("plane", plane_piece());
}
Mesh build_rounded_box() {
    return single("rounded_box", rounded_box_piece(glm::vec3(1.0f), 0.15f, 3));
}
Mesh build_cone() {
    return single("cone", frustum_piece(round_sides, 0.5f, 0.0f));
}
Mesh build_ball() {
    return single("ball", icosphere_piece(1), true);
}

}  // namespace eng::mesh::detail
