// Low-poly plants for the edge of the ground: faceted canopies over simple trunks.
#include "engine/mesh/detail/builtin_meshes.h"

namespace eng::mesh::detail {
namespace {

constexpr glm::vec4 bark{0.45f, 0.31f, 0.2f, 1.0f};
// Shared by the tree and the bush; the pine passes its own darker green.
constexpr glm::vec4 leaves{0.36f, 0.62f, 0.3f, 1.0f};

}  // namespace

Mesh build_tree() {
    MeshBuilder b("tree");
    b.part("trunk", bark);
    b.cylinder({0.0f, 0.0f, 0.0f}, {0.0f, 1.3f, 0.0f}, 0.17f, 0.11f, facets);
    // A branch whose tip ends inside the second canopy ball, so its cut end is hidden.
    b.cylinder({0.0f, 0.9f, 0.0f}, {0.28f, 1.35f, 0.1f}, 0.06f, 0.04f, facets);
    b.part("leaves", leaves, true);
    b.ball({0.0f, 1.75f, 0.0f}, {0.7f, 0.62f, 0.7f}, 1);
    b.ball({0.38f, 1.5f, 0.2f}, glm::vec3(0.45f), 1);
    b.ball({-0.35f, 1.55f, -0.18f}, glm::vec3(0.5f), 1);
    // The topmost ball sets the height: 2.2 + 0.42 = 2.62.
    b.ball({0.05f, 2.2f, -0.05f}, glm::vec3(0.42f), 1);
    return b.finish();
}

Mesh build_pine() {
    MeshBuilder b("pine");
    b.part("trunk", bark);
    b.cylinder({0.0f, 0.0f, 0.0f}, {0.0f, 0.7f, 0.0f}, 0.13f, 0.1f, facets);
    b.part("leaves", {0.22f, 0.48f, 0.3f, 1.0f}, true);
    // Each row is base height, base radius and cone height. The tips are at 1.95, 2.25 and 2.5,
    // and each base lies below the previous tip, so the tiers overlap.
    const float tiers[][3] = {{0.5f, 0.75f, 1.45f}, {1.05f, 0.58f, 1.2f}, {1.55f, 0.4f, 0.95f}};
    for (const auto& t : tiers)
        b.cylinder({0.0f, t[0], 0.0f}, {0.0f, t[0] + t[2], 0.0f}, t[1], 0.0f, {.sides = 8, .faceted = true});
    return b.finish();
}

Mesh build_bush() {
    MeshBuilder b("bush");
    b.part("leaves", leaves, true);
    // Every ball's centre is as high as its vertical radius, so all of them rest on the ground.
    b.ball({0.0f, 0.45f, 0.0f}, {0.55f, 0.45f, 0.55f}, 1);
    b.ball({0.42f, 0.32f, 0.12f}, glm::vec3(0.32f), 1);
    b.ball({-0.38f, 0.34f, -0.1f}, glm::vec3(0.34f), 1);
    b.ball({0.08f, 0.3f, 0.4f}, glm::vec3(0.3f), 1);
    return b.finish();
}

}  // namespace eng::mesh::detail
