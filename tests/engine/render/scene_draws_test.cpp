/*
 * Checks how a world is turned into plain draw data for one frame. SceneDraws::collect walks the
 * renderers and sorts their draws into opaque and translucent lists. The part colours of both
 * lists share one array, and colours_of finds the stretch that belongs to a draw. Collect also
 * settles the frame's lighting, and calling it again replaces the earlier result. Blob shadows are
 * asked for one at a time: the call fills a ShadowDraw and returns whether it should be drawn.
 */
#include "engine/render/scene_draws.h"

#include <gtest/gtest.h>

#include "engine/mesh/builtin.h"
#include "engine/mesh/mesh.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shape_renderer.h"
#include "engine/testing/harness.h"
#include "support/near.h"

namespace {

using wk_test::near;

using eng::render::BlobShadow;
using eng::render::MeshRenderer;
using eng::render::SceneDraws;
using eng::render::ShadowDraw;

TEST(SceneDraws, ActiveRenderersAreSplitByTranslucencyWithTheirPartColours) {
    eng::testing::Harness h;
    auto& world = h.world();
    auto& ground = world.create_object("Ground").add_component<eng::render::ShapeRenderer>();
    ground.shape = eng::render::ShapeKind::plane;
    auto& figure = world.create_object("Figure").add_component<MeshRenderer>();
    figure.set_mesh("figure_hat");
    figure.colour = {0.2f, 0.6f, 0.3f, 1.0f};
    auto& ghost = world.create_object("Ghost").add_component<MeshRenderer>();
    ghost.set_mesh("sphere");
    // The alpha below 1 is what sends this draw to the translucent list.
    ghost.colour.w = 0.5f;
    world.create_object("Hidden").add_component<MeshRenderer>().set_mesh("crate");
    world.find_by_name("Hidden")->set_active(false);
    auto& off = world.create_object("Off").add_component<MeshRenderer>();
    off.set_mesh("crate");
    off.set_enabled(false);

    SceneDraws draws;
    draws.collect(world);
    // Ground and figure are left as opaque: the ghost goes to the other list, and the inactive
    // object and the disabled renderer are dropped.
    ASSERT_EQ(draws.opaque.size(), 2u);
    ASSERT_EQ(draws.translucent.size(), 1u);
    EXPECT_EQ(draws.opaque[0].mesh, eng::mesh::builtin("plane"));
    const eng::render::MeshDraw& f = draws.opaque[1];
    EXPECT_EQ(f.mesh, eng::mesh::builtin("figure_hat"));
    // Checked against the renderer itself, which shows that the figure's stretch starts after the
    // ground's single colour.
    const auto colours = draws.colours_of(f);
    ASSERT_EQ(colours.size(), f.mesh->parts.size());
    for (std::size_t i = 0; i < colours.size(); ++i)
        EXPECT_EQ(colours[i], figure.part_colour(i));
    EXPECT_EQ(draws.translucent[0].mesh, eng::mesh::builtin("sphere"));
    EXPECT_FLOAT_EQ(draws.colours_of(draws.translucent[0])[0].w, 0.5f);

    draws.collect(world);
    EXPECT_EQ(draws.opaque.size(), 2u) << "a second frame replaces the first";
    // One colour for the plane, one per part of the figure and one for the sphere. Had the array
    // not been emptied, the count would have doubled.
    EXPECT_EQ(draws.colours.size(), 1 + f.mesh->parts.size() + 1);
}

TEST(SceneDraws, TheFirstEnabledLightLightsTheFrameElseTheDefaults) {
    eng::testing::Harness h;
    SceneDraws draws;
    draws.collect(h.world());
    EXPECT_EQ(draws.lighting.direction, eng::render::Lighting{}.direction);

    auto& off = h.world().create_object("Off").add_component<eng::render::DirectionalLight>();
    // Created before the sun but disabled, so taking the first light without regard to its state
    // would fail here.
    off.set_enabled(false);
    auto& sun = h.world().create_object("Sun").add_component<eng::render::DirectionalLight>();
    sun.transform().set_local_euler_angles({90, 0, 0});  // forward turned straight down
    sun.colour = {1.0f, 0.5f, 0.0f};
    sun.intensity = 0.5f;
    draws.collect(h.world());
    EXPECT_TRUE(near(draws.lighting.direction, {0, -1, 0}));
    // Colour and intensity arrive already multiplied: (1, 0.5, 0) * 0.5.
    EXPECT_TRUE(near(draws.lighting.colour, {0.5f, 0.25f, 0.0f}));
    EXPECT_TRUE(near(draws.lighting.sky_ambient, sun.sky_ambient));
    // The shading rule: a face turned to the light gets ambient and light, one turned away the ambient only.
    const glm::vec3 up = lit_colour(draws.lighting, {0, 1, 0}, glm::vec3(1.0f));
    // The sum is capped at 1 per channel, because ambient and light together may exceed white.
    EXPECT_TRUE(near(up, glm::min(sun.sky_ambient + glm::vec3(0.5f, 0.25f, 0.0f), glm::vec3(1.0f))));
    EXPECT_TRUE(near(lit_colour(draws.lighting, {0, -1, 0}, glm::vec3(1.0f)), sun.ground_ambient));
}

TEST(BlobShadow, FollowsTheFootprintTurnsWithTheObjectAndFadesWithHeight) {
    eng::testing::Harness h;
    auto& sheep = h.world().create_object("Sheep");
    sheep.transform().set_local_euler_angles({0, 90, 0});
    auto& body = h.world().create_object("Body", &sheep.transform()).add_component<MeshRenderer>();
    body.set_mesh("quadruped_woolly");
    auto& shadow = sheep.add_component<BlobShadow>();
    // At scale 1 the shadow's half-axes equal the half-extents of the mesh, so they can be
    // compared directly.
    shadow.scale = 1.0f;
    const eng::Bounds local = eng::mesh::builtin("quadruped_woolly")->bounds;

    ShadowDraw s;
    ASSERT_TRUE(shadow.shadow(s));
    EXPECT_FLOAT_EQ(s.centre.y, 0.0f);
    EXPECT_FLOAT_EQ(s.opacity, shadow.opacity) << "on the ground: full darkness";
    // Turned a quarter: the body's length runs along world X.
    EXPECT_NEAR(glm::length(s.axis_z), local.extents.z, 1e-4f);
    // Taken as an absolute value, since an axis pointing the opposite way describes the same
    // ellipse.
    EXPECT_NEAR(std::fabs(s.axis_z.x), local.extents.z, 1e-4f);
    EXPECT_NEAR(glm::length(s.axis_x), local.extents.x, 1e-4f);

    // Opacity falls evenly to zero at a height of 2.5, and spread falls to 0.6 over the same
    // range: at 1.25, halfway, they are 0.5 and 0.8. Higher up both stay at their lowest values,
    // as the row for 9 shows.
    const struct {
        float height;
        bool drawn;
        float opacity;
        float spread;
    } cases[] = {{0.0f, true, 1.0f, 1.0f},
                 {1.25f, true, 0.5f, 0.8f},
                 {2.5f, false, 0.0f, 0.6f},
                 {9.0f, false, 0.0f, 0.6f}};
    for (const auto& c : cases) {
        sheep.transform().set_local_position({3, c.height, 4});
        ShadowDraw at;
        // The result is filled in even when the call returns false, so the checks below hold for
        // the undrawn rows too.
        EXPECT_EQ(shadow.shadow(at), c.drawn) << c.height;
        EXPECT_NEAR(at.opacity, shadow.opacity * c.opacity, 1e-4f) << c.height;
        EXPECT_NEAR(glm::length(at.axis_x), local.extents.x * c.spread, 1e-4f) << c.height;
        // The mesh's centre is turned with the object: a yaw of 90 degrees takes (x, z) to (z,
        // -x).
        EXPECT_TRUE(
            near(at.centre, glm::vec3(3.0f, 0.0f, 4.0f) + glm::vec3(local.center.z, 0, -local.center.x)))
            << c.height << ": on the ground under the body";
    }

    shadow.size = {1.0f, 0.5f};  // authored: the object's own axes, no renderer needed
    sheep.transform().set_local_position({0, 0, 0});
    ASSERT_TRUE(shadow.shadow(s));
    // The authored size gives half-lengths, here 1 along X and 0.5 along Z. The axes are pairs of
    // world X and Z, so y here means world Z.
    EXPECT_NEAR(std::fabs(s.axis_x.y), 1.0f, 1e-4f) << "the object's X, turned onto world Z";
    EXPECT_NEAR(glm::length(s.axis_z), 0.5f, 1e-4f);
}

// Bounds come from unit_half_extents while drawing uses the built-in mesh, so the two must agree.
// The kinds are listed by hand; a new one is covered only once it is added here.
TEST(RendererShapes, ShapeRenderersDrawTheBuiltInPrimitivesTheirBoundsDescribe) {
    for (auto kind :
         {eng::render::ShapeKind::box, eng::render::ShapeKind::sphere, eng::render::ShapeKind::cylinder,
          eng::render::ShapeKind::capsule, eng::render::ShapeKind::plane}) {
        const eng::mesh::Mesh* m = eng::mesh::builtin(eng::render::shape_mesh_name(kind));
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(near(m->bounds.extents, eng::render::unit_half_extents(kind), 1e-5f)) << m->name;
        EXPECT_TRUE(near(m->bounds.center, glm::vec3(0.0f), 1e-5f)) << m->name;
    }
}

}  // namespace
