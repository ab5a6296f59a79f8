#include "engine/mesh/mesh_builder.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "mesh_checks.h"
#include "support/near.h"

namespace {

using wk_test::near;

using eng::mesh::MeshBuilder;

TEST(MeshBuilder, PrimitivesFillTheirBoundsAndFaceOutwards) {
    constexpr double pi = 3.14159265358979;
    const struct {
        const char* what;
        void (*build)(MeshBuilder&);
        glm::vec3 min, max;
        double volume;
        double tolerance;
    } cases[] = {
        {"box",
         [](MeshBuilder& b) {
             b.box({1, 2, 3}, {2, 1, 4});
         },
         {0, 1.5f, 1},
         {2, 2.5f, 5},
         8.0,
         1e-6},
        {"rounded box",
         [](MeshBuilder& b) {
             b.rounded_box({0, 0, 0}, {2, 1, 1}, 0.25f);
         },
         {-1, -0.5f, -0.5f},
         {1, 0.5f, 0.5f},
         // The inner 1.5 × 0.5 × 0.5 box grown by the radius: volume + area × r + edges × πr²/4 + a ball.
         0.375 + 3.5 * 0.25 + 10.0 * pi * 0.0625 / 4.0 + 4.0 / 3.0 * pi * 0.015625,
         0.02},
        {"ellipsoid",
         [](MeshBuilder& b) {
             b.sphere({0, 1, 0}, {1, 0.5f, 2}, glm::quat(1, 0, 0, 0), {.sides = 48, .rings = 32});
         },
         {-1, 0.5f, -2},
         {1, 1.5f, 2},
         4.0 / 3.0 * pi * 1.0,
         0.01},
        {"cylinder along X",
         [](MeshBuilder& b) {
             b.cylinder({-1, 0, 0}, {1, 0, 0}, 0.5f, {.sides = 64});
         },
         {-1, -0.5f, -0.5f},
         {1, 0.5f, 0.5f},
         pi * 0.25 * 2.0,
         0.01},
        {"cone",
         [](MeshBuilder& b) {
             b.cylinder({0, 0, 0}, {0, 3, 0}, 1.0f, 0.0f, {.sides = 64});
         },
         {-1, 0, -1},
         {1, 3, 1},
         pi * 1.0,
         0.01},
        {"slanted capsule",
         [](MeshBuilder& b) {
             b.capsule({0, 0, 0}, {0, 0, 2}, 0.5f, {.sides = 48, .rings = 32});
         },
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 2.5f},
         pi * 0.25 * 2.0 + pi / 6.0,
         0.01},
        {"ball",
         [](MeshBuilder& b) {
             b.ball({0, 0, 0}, glm::vec3(1.0f), 3);
         },
         glm::vec3(-1), glm::vec3(1), 4.0 / 3.0 * pi, 0.02},
    };
    for (const auto& c : cases) {
        MeshBuilder b(c.what);
        c.build(b);
        const eng::mesh::Mesh m = b.finish();
        EXPECT_EQ(check(m), "") << c.what;
        for (const auto& v : m.vertices)
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << c.what;
        EXPECT_TRUE(near(m.bounds.min(), c.min, 2e-3f)) << c.what;
        EXPECT_TRUE(near(m.bounds.max(), c.max, 2e-3f)) << c.what;
        const double volume = wk_test::enclosed_volume(m);
        EXPECT_NEAR(volume / c.volume, 1.0, c.tolerance) << c.what << ": " << volume;
    }
}

TEST(MeshBuilder, AMirroringFrameStillFacesOutwards) {
    for (bool faceted : {false, true}) {
        MeshBuilder b("mirrored");
        b.set_frame(glm::scale(glm::mat4(1.0f), {-1.0f, 1.0f, 1.0f}));
        b.sphere({2, 0, 0}, glm::vec3(1.0f), glm::quat(1, 0, 0, 0), {.faceted = faceted});
        const eng::mesh::Mesh m = b.finish();
        EXPECT_EQ(check(m), "");
        EXPECT_GT(wk_test::enclosed_volume(m), 3.5);
        EXPECT_TRUE(near(m.bounds.center, {-2, 0, 0}));
    }
}

TEST(MeshBuilder, PartsKeepTheirOrderAndColoursWhenNamedAgain) {
    MeshBuilder b("parts");
    b.part("a", {1, 0, 0, 1}, true);
    b.box({0, 0, 0}, glm::vec3(1));
    b.part("b", {0, 1, 0, 1});
    b.box({2, 0, 0}, glm::vec3(1));
    b.part("a", {0, 0, 1, 1});  // continues "a"; its first colour stays
    b.box({4, 0, 0}, glm::vec3(1));
    const eng::mesh::Mesh m = b.finish();
    ASSERT_EQ(m.parts.size(), 2u) << "the unused default part is dropped";
    EXPECT_EQ(m.parts[0].name, "a");
    EXPECT_EQ(m.parts[0].index_count, 72u);
    EXPECT_EQ(m.parts[0].colour, glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(m.parts[0].takes_renderer_colour);
    EXPECT_EQ(m.parts[1].first_index, 72u);
    EXPECT_FALSE(m.parts[1].takes_renderer_colour);
    EXPECT_EQ(check(m), "");
}

TEST(MeshBuilder, BlendShapeOffsetsReachOnlyTheVerticesAfterTheMark) {
    MeshBuilder b("blend");
    const int grow = b.blend_shape("grow");
    b.box({0, 0, 0}, glm::vec3(1));
    const std::size_t mark = b.vertex_count();
    b.box({3, 0, 0}, glm::vec3(1));
    b.offset_since(grow, mark, [](const eng::mesh::Vertex& v) { return v.position - glm::vec3(3, 0, 0); });
    const eng::mesh::Mesh m = b.finish();
    ASSERT_EQ(m.blend_shapes.size(), 1u);
    EXPECT_EQ(m.blend_shape_index("grow"), 0);
    for (std::size_t i = 0; i < mark; ++i)
        EXPECT_EQ(m.blend_shapes[0].offsets[i], glm::vec3(0));
    // At weight 1 the second box doubles; the bounds hold both poses.
    EXPECT_TRUE(near(m.bounds.max(), {4.0f, 1.0f, 1.0f}));
    EXPECT_NEAR(wk_test::enclosed_volume(m, &m.blend_shapes[0].offsets, 1.0f), 1.0 + 8.0, 1e-5);
}

}  // namespace
