// Farm props: fences, a machine, a treadmill, a crate, a bale and a tuft, a coin.
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/mesh/detail/builtin_meshes.h"

namespace eng::mesh::detail {
namespace {

constexpr glm::vec4 wood{0.98f, 0.98f, 0.98f, 1.0f};
constexpr glm::vec4 metal{0.58f, 0.6f, 0.63f, 1.0f};
constexpr glm::vec4 dark{0.13f, 0.13f, 0.15f, 1.0f};

/// A square post with a pointed top, `height` tall, standing at `x`.
void post(MeshBuilder& b, float x, float height) {
    // For height 1 the box is centred at y 0.46 and 0.92 tall, so it runs from the ground to y
    // 0.92 and leaves the rest of the height to the point.
    b.box({x, height * 0.5f - 0.04f, 0.0f}, {0.12f, height - 0.08f, 0.12f});
    // A four-sided point turned to line up with the post's faces.
    const glm::mat4 top = glm::translate(glm::mat4(1.0f), {x, height - 0.03f, 0.0f}) *
                          glm::mat4_cast(euler(0, 45, 0)) * glm::scale(glm::mat4(1.0f), {1.0f, 0.05f, 1.0f});
    // The radius 0.085 is measured to the corners: half the diagonal of the 0.12 square post is
    // about 0.0849, so the point's base matches the post's outline. Change both sizes together.
    b.add(frustum_piece(4, 0.085f, 0.0f), top, true);
}

/// Two rails from x0 to x1.
void rails(MeshBuilder& b, float x0, float x1) {
    for (float y : {0.42f, 0.78f})
        b.box({(x0 + x1) * 0.5f, y, 0.0f}, {x1 - x0, 0.09f, 0.05f});
}

}  // namespace

Mesh build_fence_post() {
    MeshBuilder b("fence_post");
    b.part("wood", wood, true);
    post(b, 0.0f, 1.0f);
    return b.finish();
}

Mesh build_fence_rails() {
    MeshBuilder b("fence_rails");
    b.part("wood", wood, true);
    rails(b, -0.5f, 0.5f);
    return b.finish();
}

Mesh build_fence() {
    MeshBuilder b("fence");
    b.part("wood", wood, true);
    // Only the left end gets a post, while the rails run the full 2 units. Copies set 2 units
    // apart along x therefore join without doubled posts, and the last one ends in bare rails.
    post(b, -1.0f, 1.0f);
    rails(b, -1.0f, 1.0f);
    return b.finish();
}

Mesh build_machine() {
    MeshBuilder b("machine");
    b.part("body", {0.98f, 0.98f, 0.98f, 1.0f}, true);
    b.rounded_box({0.0f, 0.66f, 0.0f}, {1.2f, 0.92f, 0.9f}, 0.14f);
    b.cylinder({-0.42f, 1.27f, -0.08f}, {0.42f, 1.27f, -0.08f}, 0.15f, round);

    b.part("metal", metal);
    b.rounded_box({0.0f, 0.09f, 0.0f}, {1.32f, 0.18f, 1.02f}, 0.05f);
    b.rounded_box({0.0f, 1.13f, 0.0f}, {1.06f, 0.08f, 0.8f}, 0.04f);
    b.rounded_box({0.0f, 0.6f, 0.45f}, {0.76f, 0.62f, 0.06f}, 0.06f);
    // Scaling x by 1.04 moves the far end outwards on either side: 0.46 becomes 0.4784 and -0.46
    // becomes -0.4784, so one expression gives both end discs.
    for (float x : {-0.46f, 0.46f})
        b.cylinder({x, 1.27f, -0.08f}, {x * 1.04f, 1.27f, -0.08f}, 0.17f, round);
    b.cylinder({0.36f, 1.12f, -0.28f}, {0.36f, 1.62f, -0.28f}, 0.07f, round);
    b.cylinder({0.36f, 1.6f, -0.28f}, {0.36f, 1.7f, -0.28f}, 0.1f, 0.085f, round);
    // Comb teeth along the top of the intake.
    for (int i = 0; i < 7; ++i)
        b.box({-0.24f + 0.08f * float(i), 0.82f, 0.5f}, {0.035f, 0.09f, 0.05f});

    b.part("opening", dark);
    // Its front face lies at z 0.49, just ahead of the metal surround at 0.48. Set any further
    // back, the dark panel would vanish inside the surround.
    b.rounded_box({0.0f, 0.58f, 0.47f}, {0.6f, 0.44f, 0.04f}, 0.05f);
    // The panel's outer face is at x 0.635, and the lights are centred at 0.64 so that they bulge
    // out of it. Move the panel and the lights together.
    b.box({0.615f, 0.82f, 0.12f}, {0.04f, 0.3f, 0.38f});

    b.part("lights", {0.98f, 0.86f, 0.3f, 1.0f});
    for (int i = 0; i < 3; ++i)
        b.sphere({0.64f, 0.86f, 0.0f + 0.12f * float(i)}, glm::vec3(0.035f), none, limb);
    b.part("lights_green", {0.35f, 0.9f, 0.4f, 1.0f});
    b.sphere({0.64f, 0.74f, 0.12f}, glm::vec3(0.035f), none, limb);
    return b.finish();
}

Mesh build_treadmill() {
    MeshBuilder b("treadmill");
    b.part("frame", {0.98f, 0.98f, 0.98f, 1.0f}, true);
    b.rounded_box({0.0f, 0.1f, 0.0f}, {0.96f, 0.2f, 1.9f}, 0.06f);
    b.rounded_box({0.0f, 1.12f, 0.82f}, {0.96f, 0.14f, 0.18f}, 0.05f);

    b.part("belt", {0.16f, 0.16f, 0.18f, 1.0f});
    b.box({0.0f, 0.21f, 0.0f}, {0.74f, 0.03f, 1.72f});
    // Slats across the belt so it reads as a belt at a glance.
    b.part("belt_slats", {0.28f, 0.28f, 0.3f, 1.0f});
    // The slats rise to y 0.232, above the belt's top at 0.225, and start at 0.222 so that no gap
    // shows. Nine of them, 0.19 apart, run from z -0.76 to 0.76, inside the belt's half length of
    // 0.86.
    for (int i = 0; i < 9; ++i)
        b.box({0.0f, 0.227f, -0.76f + 0.19f * float(i)}, {0.72f, 0.01f, 0.05f});

    b.part("metal", metal);
    for (float z : {-0.88f, 0.88f})
        b.cylinder({-0.42f, 0.15f, z}, {0.42f, 0.15f, z}, 0.1f, round);
    for (float x : {-0.44f, 0.44f}) {
        b.capsule({x, 0.2f, 0.82f}, {x, 1.1f, 0.82f}, 0.035f, limb);
        b.capsule({x, 1.0f, 0.82f}, {x, 1.0f, 0.2f}, 0.03f, limb);
    }
    b.part("screen", {0.25f, 0.7f, 0.85f, 1.0f});
    b.box({0.0f, 1.2f, 0.8f}, {0.3f, 0.02f, 0.1f});
    return b.finish();
}

Mesh build_crate() {
    MeshBuilder b("crate");
    // Edges in the full colour, the boards between them a shade darker.
    b.part("frame", {0.98f, 0.98f, 0.98f, 1.0f}, true);
    constexpr float s = 0.8f;
    constexpr float t = 0.1f;
    // Bars centred at 0.35 with thickness 0.1 have their outer faces at 0.4, exactly half of `s`.
    // The bars along x and z are 0.6 long, so they end where the uprights begin and no faces
    // overlap.
    const float c = (s - t) * 0.5f;
    for (float u : {-c, c})
        for (float v : {-c, c}) {
            b.box({u, s * 0.5f, v}, {t, s, t});                 // upright edges
            b.box({0.0f, s * 0.5f + u, v}, {s - 2 * t, t, t});  // along x
            b.box({u, s * 0.5f + v, 0.0f}, {t, t, s - 2 * t});  // along z
        }
    b.part("boards", {0.78f, 0.78f, 0.78f, 1.0f}, true);
    // The cube's faces lie at 0.37, which is 0.03 behind the frame's at 0.4, so the edges stand
    // out.
    b.box({0.0f, s * 0.5f, 0.0f}, glm::vec3(s - 0.06f));
    b.part("gaps", {0.5f, 0.5f, 0.5f, 1.0f}, true);
    for (float y : {s * 0.5f - 0.1f, s * 0.5f + 0.1f}) {
        // At 0.3725 from the centre these strips sit 0.0025 in front of the boards, enough to be
        // seen as lines, and still behind the frame.
        b.box({0.0f, y, 0.0f}, {s - 0.055f, 0.02f, s - 0.055f});
    }
    return b.finish();
}

Mesh build_bale() {
    MeshBuilder b("bale");
    b.part("wool", {0.97f, 0.97f, 0.95f, 1.0f}, true);
    b.rounded_box({0.0f, 0.33f, 0.0f}, {0.95f, 0.64f, 0.66f}, 0.2f, none, 4);
    // The sine shifts the puffs sideways in a fixed pattern, so they look uneven yet each build
    // gives the same mesh.
    for (int i = 0; i < 5; ++i)
        b.sphere({-0.32f + 0.16f * float(i), 0.62f, 0.06f * std::sin(float(i) * 1.7f)}, glm::vec3(0.12f),
                 none, puff);
    b.part("straps", {0.5f, 0.33f, 0.2f, 1.0f});
    for (float x : {-0.24f, 0.24f})
        b.rounded_box({x, 0.33f, 0.0f}, {0.08f, 0.67f, 0.69f}, 0.2f, none, 4);
    return b.finish();
}

Mesh build_tuft() {
    MeshBuilder b("tuft");
    b.part("wool", {0.97f, 0.97f, 0.95f, 1.0f}, true);
    // Each entry is a centre (x, y, z) and a radius (w). In the first four y equals w, so those
    // puffs rest on the ground; the fifth sits on top.
    const glm::vec4 puffs[] = {{0.0f, 0.13f, 0.0f, 0.13f},
                               {0.11f, 0.1f, 0.04f, 0.1f},
                               {-0.1f, 0.1f, 0.05f, 0.1f},
                               {0.02f, 0.1f, -0.11f, 0.1f},
                               {0.0f, 0.23f, 0.02f, 0.09f}};
    for (const glm::vec4& p : puffs)
        b.sphere(glm::vec3(p), glm::vec3(p.w), none, puff);
    return b.finish();
}

Mesh build_coin() {
    MeshBuilder b("coin");
    b.part("rim", {0.98f, 0.98f, 0.98f, 1.0f}, true);
    b.cylinder({0.0f, -0.03f, 0.0f}, {0.0f, 0.03f, 0.0f}, 0.2f, {.sides = 20, .rings = 2, .faceted = true});
    b.part("face", {0.86f, 0.86f, 0.86f, 1.0f}, true);
    // The face is 0.006 thicker than the rim on each side, so this one cylinder shows as a raised
    // disc on both sides of the coin.
    b.cylinder({0.0f, -0.036f, 0.0f}, {0.0f, 0.036f, 0.0f}, 0.145f,
               {.sides = 20, .rings = 2, .faceted = true});
    return b.finish();
}

}  // namespace eng::mesh::detail
