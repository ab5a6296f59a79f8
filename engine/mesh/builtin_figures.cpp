// A standing person, about 1.75 m tall, with a hat, a cap or an apron to tell roles apart.
#include "engine/mesh/detail/builtin_meshes.h"

namespace eng::mesh::detail {

// Each accessory is added on top of the same body, so flags combine, as in "figure_apron_cap". Hat
// and cap both name their part "hat"; the catalogue sets at most one of them.
Mesh build_figure(const char* name, FigureLook look) {
    MeshBuilder b(name);
    const glm::vec3 head{0.0f, 1.5f, 0.0f};

    // `true` goes with the parts that the catalogue text marks with a star; keep the two in step.
    b.part("shirt", {0.97f, 0.97f, 0.97f, 1.0f}, true);
    b.rounded_box({0.0f, 1.06f, 0.0f}, {0.44f, 0.5f, 0.27f}, 0.12f);
    for (float side : {-1.0f, 1.0f})
        b.capsule({side * 0.25f, 1.22f, 0.0f}, {side * 0.3f, 0.92f, 0.03f}, 0.07f, limb);

    b.part("trousers", {0.26f, 0.32f, 0.48f, 1.0f});
    b.rounded_box({0.0f, 0.79f, 0.0f}, {0.38f, 0.2f, 0.24f}, 0.08f);
    // The legs end at 0.14 − 0.085 = 0.055, inside the shoes, so no gap shows at the ankle.
    for (float side : {-1.0f, 1.0f})
        b.capsule({side * 0.1f, 0.14f, 0.0f}, {side * 0.1f, 0.74f, 0.0f}, 0.085f, limb);

    b.part("shoes", {0.22f, 0.16f, 0.12f, 1.0f});
    for (float side : {-1.0f, 1.0f})
        b.rounded_box({side * 0.1f, 0.055f, 0.04f}, {0.15f, 0.11f, 0.27f}, 0.045f);

    b.part("skin", {0.96f, 0.77f, 0.63f, 1.0f});
    // Both ends are buried, the lower in the shirt and the upper in the head, whose underside is
    // at 1.335.
    b.cylinder({0.0f, 1.28f, 0.0f}, {0.0f, 1.38f, 0.0f}, 0.065f, limb);
    b.sphere(head, {0.15f, 0.165f, 0.15f}, none, round);
    b.sphere(head + glm::vec3(0.0f, -0.02f, 0.15f), glm::vec3(0.03f), none, limb);
    for (float side : {-1.0f, 1.0f}) {
        // Hands, placed just past the lower ends of the sleeves; move them along with the arms.
        b.sphere({side * 0.31f, 0.86f, 0.04f}, glm::vec3(0.068f), none, limb);
        b.sphere(head + glm::vec3(side * 0.15f, 0.0f, 0.0f), {0.03f, 0.045f, 0.03f}, none, limb);
    }

    b.part("eyes", {0.08f, 0.07f, 0.07f, 1.0f});
    for (float side : {-1.0f, 1.0f})
        b.sphere(head + glm::vec3(side * 0.055f, 0.03f, 0.135f), glm::vec3(0.022f), none, limb);

    b.part("hair", {0.38f, 0.24f, 0.13f, 1.0f});
    // Wider than the head but raised and shifted back, so its front stops at 0.135, behind the
    // face at 0.15.
    b.sphere(head + glm::vec3(0.0f, 0.075f, -0.025f), {0.162f, 0.12f, 0.16f}, none, round);

    if (look.hat) {
        b.part("hat", {0.8f, 0.66f, 0.4f, 1.0f});
        b.cylinder(head + glm::vec3(0.0f, 0.12f, 0.0f), head + glm::vec3(0.0f, 0.145f, 0.0f), 0.31f, 0.3f,
                   round);
        // Starts at 0.14, below the brim's top at 0.145, so the two overlap without a seam.
        b.cylinder(head + glm::vec3(0.0f, 0.14f, 0.0f), head + glm::vec3(0.0f, 0.32f, 0.0f), 0.17f, 0.145f,
                   round);
        b.part("hat_band", {0.55f, 0.16f, 0.12f, 1.0f});
        // About 0.005 wider than the crown at the same height and tapered with it, which keeps the
        // band visible all round.
        b.cylinder(head + glm::vec3(0.0f, 0.145f, 0.0f), head + glm::vec3(0.0f, 0.195f, 0.0f), 0.174f, 0.167f,
                   round);
    }
    if (look.cap) {
        b.part("hat", {0.85f, 0.3f, 0.2f, 1.0f});
        b.sphere(head + glm::vec3(0.0f, 0.09f, -0.01f), {0.168f, 0.11f, 0.168f}, none, round);
        b.rounded_box(head + glm::vec3(0.0f, 0.09f, 0.18f), {0.24f, 0.03f, 0.15f}, 0.014f, euler(-8, 0, 0));
    }
    if (look.apron) {
        b.part("apron", {0.95f, 0.93f, 0.86f, 1.0f});
        b.rounded_box({0.0f, 0.93f, 0.14f}, {0.38f, 0.56f, 0.035f}, 0.015f, euler(-4, 0, 0));
        b.rounded_box({0.0f, 1.12f, 0.005f}, {0.46f, 0.045f, 0.3f}, 0.02f);
        b.part("apron_pocket", {0.82f, 0.76f, 0.64f, 1.0f});
        // Tilted like the apron so that it lies flat on it, and far enough forward to stand out
        // from its surface.
        b.rounded_box({0.0f, 0.84f, 0.162f}, {0.2f, 0.12f, 0.02f}, 0.01f, euler(-4, 0, 0));
    }
    return b.finish();
}

}  // namespace eng::mesh::detail
