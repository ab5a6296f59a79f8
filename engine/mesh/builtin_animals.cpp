// Four-legged animals: a woolly one whose fleece can be shorn, and a short-coated one.
#include <cmath>
#include <numbers>

#include "engine/mesh/detail/builtin_meshes.h"
#include "engine/mesh/mesh_builder.h"

namespace eng::mesh::detail {
namespace {

/// Adds a fleece puff whose "shorn" offset pulls it towards `core`, shrunk to `keep` of its size.
void fleece_puff(MeshBuilder& b, int shorn, glm::vec3 centre, float radius, glm::vec3 core, float pull,
                 float keep) {
    // Taken before the sphere is added, so that the offset below starts at this puff's first
    // vertex and leaves earlier ones alone.
    const std::size_t first = b.vertex_count();
    b.sphere(centre, glm::vec3(radius), none, puff);
    // `pull` is the share of the distance from `core` that remains: 0.62 leaves a puff 0.3 away at
    // 0.186.
    const glm::vec3 target = core + (centre - core) * pull;
    // The function returns a displacement, not a position, hence the final `- v.position`. At full
    // weight a vertex lands on `target` plus `keep` times its old offset from the centre, so a
    // 0.14 puff with `keep` 0.22 shrinks to about 0.03.
    b.offset_since(shorn, first,
                   [&](const Vertex& v) { return target + (v.position - centre) * keep - v.position; });
}

}  // namespace

Mesh build_quadruped_woolly() {
    MeshBuilder b("quadruped_woolly");
    const int shorn = b.blend_shape("shorn");
    // Skin, fleece shell and tail are placed from this point; the legs and head have coordinates
    // of their own and must be moved separately.
    const glm::vec3 body{0.0f, 0.55f, -0.03f};

    b.part("legs", {0.2f, 0.17f, 0.16f, 1.0f});
    // The lower end sits one radius (0.06) above zero, so the feet just touch the ground.
    for (float x : {-0.17f, 0.17f})
        for (float z : {-0.28f, 0.24f})
            b.capsule({x, 0.06f, z}, {x, 0.42f, z}, 0.06f, limb);

    // The shorn body under the fleece.
    b.part("skin", {0.92f, 0.78f, 0.72f, 1.0f});
    b.sphere(body, {0.25f, 0.22f, 0.37f}, none, round);

    // The fleece: puffs spread evenly (a golden-angle spiral) over a shell around the body,
    // leaving the belly open where the legs come out.
    b.part("fleece", {0.97f, 0.97f, 0.95f, 1.0f}, true);
    // Slightly larger than the skin's radii on each axis, so the puffs cover the skin. Pulled in
    // to 0.62 and shrunk, they end up beneath it, which is what makes the animal look shorn.
    const glm::vec3 shell{0.29f, 0.25f, 0.41f};
    constexpr int puffs = 46;
    // About 2.4 radians (137.5 degrees), a turn that keeps successive puffs from lining up in
    // columns.
    const float golden = std::numbers::pi_v<float> * (3.0f - std::sqrt(5.0f));
    for (int i = 0; i < puffs; ++i) {
        // Equal steps in height cut equal areas from a unit sphere, which keeps the spacing even.
        // With 46 puffs `y` runs from 0.983 to −0.583, so the root below never gets a negative
        // argument.
        const float y = 1.0f - 1.6f * (float(i) + 0.5f) / float(puffs);  // from the top down to −0.6
        const float r = std::sqrt(1.0f - y * y);
        const glm::vec3 dir{r * std::cos(golden * float(i)), y, r * std::sin(golden * float(i))};
        // Varies the radius between 0.115 and 0.165 by index alone, so each build gives the same
        // shape.
        const float size = 0.14f + 0.025f * std::sin(float(i) * 2.3f);
        fleece_puff(b, shorn, body + dir * shell, size, body, 0.62f, 0.22f);
    }
    // A tuft on the crown and a short tail.
    const glm::vec3 head{0.0f, 0.7f, 0.47f};
    // These still belong to the fleece part. The crown puffs collapse towards the head centre, not
    // the body, and vanish inside the head when shorn.
    fleece_puff(b, shorn, head + glm::vec3(0.0f, 0.12f, -0.03f), 0.085f, head, 0.2f, 0.3f);
    fleece_puff(b, shorn, head + glm::vec3(0.06f, 0.1f, -0.07f), 0.07f, head, 0.2f, 0.3f);
    fleece_puff(b, shorn, head + glm::vec3(-0.06f, 0.1f, -0.07f), 0.07f, head, 0.2f, 0.3f);
    fleece_puff(b, shorn, body + glm::vec3(0.0f, 0.02f, -0.46f), 0.09f, body, 0.5f, 0.3f);

    b.part("face", {0.2f, 0.17f, 0.16f, 1.0f});
    b.sphere(head, {0.12f, 0.13f, 0.16f}, euler(15, 0, 0), round);
    b.sphere(head + glm::vec3(0.0f, -0.06f, 0.13f), {0.085f, 0.075f, 0.075f}, none, round);
    // Flipping the X offset together with the Y and Z angles makes the two ears mirror images.
    for (float side : {-1.0f, 1.0f})
        b.sphere(head + glm::vec3(side * 0.15f, 0.03f, -0.03f), {0.1f, 0.03f, 0.05f},
                 euler(0, side * 20.0f, side * -25.0f), limb);

    b.part("eyes", {0.96f, 0.96f, 0.94f, 1.0f});
    for (float side : {-1.0f, 1.0f})
        b.sphere(head + glm::vec3(side * 0.065f, 0.035f, 0.12f), glm::vec3(0.034f), none, limb);
    b.part("pupils", {0.05f, 0.05f, 0.06f, 1.0f});
    // Set further forward than the eyeballs: the front reaches 0.145 + 0.018 = 0.163 against
    // 0.154, so the pupils show.
    for (float side : {-1.0f, 1.0f})
        b.sphere(head + glm::vec3(side * 0.07f, 0.037f, 0.145f), glm::vec3(0.018f), none, limb);
    return b.finish();
}

Mesh build_quadruped() {
    MeshBuilder b("quadruped");
    b.part("coat", {0.98f, 0.98f, 0.98f, 1.0f}, true);
    b.capsule({0.0f, 0.42f, -0.24f}, {0.0f, 0.43f, 0.14f}, 0.14f, round);
    b.sphere({0.0f, 0.45f, 0.18f}, {0.15f, 0.16f, 0.15f}, none, round);
    for (float x : {-0.09f, 0.09f})
        for (float z : {-0.28f, 0.2f})
            b.capsule({x, 0.08f, z}, {x, 0.38f, z}, 0.05f, limb);
    b.capsule({0.0f, 0.5f, 0.24f}, {0.0f, 0.6f, 0.33f}, 0.085f, limb);
    const glm::vec3 head{0.0f, 0.67f, 0.38f};
    b.sphere(head, {0.12f, 0.11f, 0.13f}, none, round);
    b.capsule({0.0f, 0.5f, -0.36f}, {0.0f, 0.6f, -0.56f}, 0.035f, limb);

    b.part("markings", {0.95f, 0.9f, 0.82f, 1.0f});
    b.capsule(head + glm::vec3(0.0f, -0.04f, 0.07f), head + glm::vec3(0.0f, -0.05f, 0.17f), 0.06f, limb);
    b.sphere({0.0f, 0.4f, 0.27f}, {0.09f, 0.1f, 0.06f}, none, limb);
    // Paws over the leg ends. The positions repeat those of the legs above, so change both
    // together; the legs stop at 0.03 and the paws reach down to 0.005.
    for (float x : {-0.09f, 0.09f})
        for (float z : {-0.28f, 0.2f})
            b.sphere({x, 0.05f, z + 0.015f}, {0.055f, 0.045f, 0.07f}, none, limb);
    b.sphere({0.0f, 0.61f, -0.58f}, glm::vec3(0.04f), none, limb);

    b.part("ears", {0.35f, 0.23f, 0.15f, 1.0f});
    for (float side : {-1.0f, 1.0f})
        b.sphere(head + glm::vec3(side * 0.1f, 0.02f, -0.04f), {0.035f, 0.085f, 0.055f},
                 euler(0, 0, side * -25.0f), limb);

    b.part("nose", {0.06f, 0.05f, 0.05f, 1.0f});
    b.sphere(head + glm::vec3(0.0f, -0.03f, 0.23f), glm::vec3(0.028f), none, limb);
    // The eyes share the nose's part and colour, so recolouring the nose recolours them too.
    for (float side : {-1.0f, 1.0f})
        b.sphere(head + glm::vec3(side * 0.055f, 0.035f, 0.105f), glm::vec3(0.022f), none, limb);
    return b.finish();
}

}  // namespace eng::mesh::detail
