/*
 * Checks the bounds, colour, size and loading of the renderer for simple shapes. Bounds start from
 * the shape's unit size, then take in the size field, blend shape stretch, rotation and parent
 * scale. Float values such as tint are looked up on the renderer first and on its shared material
 * second. Bad input is handled in two ways: a blend shape index out of range is logged, and an
 * unknown shape name in scene data throws.
 */
#include "engine/render/shape_renderer.h"

#include <gtest/gtest.h>

#include "engine/data/asset_database.h"
#include "engine/testing/harness.h"

namespace {

using eng::render::ShapeKind;
using eng::render::ShapeRenderer;

// The tolerance applies to each component by itself, not to the distance between the points.
testing::AssertionResult near(glm::vec3 got, glm::vec3 want, float tolerance = 1e-4f) {
    if (glm::all(glm::lessThanEqual(glm::abs(got - want), glm::vec3(tolerance)))) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") expected (" << want.x
                                       << ", " << want.y << ", " << want.z << ")";
}

TEST(ShapeRenderer, WorldBoundsEncloseTheTransformedShape) {
    eng::testing::Harness h;
    auto& parent = h.world().create_object("Parent");
    parent.transform().set_local_scale({2, 2, 2});
    auto& o = h.world().create_object("Shape", &parent.transform());
    o.transform().set_local_position({1, 0, 0});
    auto& r = o.add_component<ShapeRenderer>();
    // The parent's scale of 2 moves the centre from 1 to 2 and doubles the half-extents. A box of
    // size 2 along X has a half-length of 2 in the world, which a yaw of 90 puts on Z. At 45
    // degrees a unit box reaches cos 45 + sin 45 = sqrt(2). The plane keeps a height of zero.
    const struct {
        ShapeKind shape;
        glm::vec3 size;
        float yaw;
        glm::vec3 centre, extents;
    } cases[] = {
        {ShapeKind::box, {1, 1, 1}, 0, {2, 0, 0}, {1, 1, 1}},
        {ShapeKind::box, {2, 1, 1}, 90, {2, 0, 0}, {1, 1, 2}},
        {ShapeKind::box, {1, 1, 1}, 45, {2, 0, 0}, {std::sqrt(2.0f), 1, std::sqrt(2.0f)}},
        {ShapeKind::capsule, {1, 1, 1}, 0, {2, 0, 0}, {1, 2, 1}},
        {ShapeKind::plane, {10, 1, 10}, 0, {2, 0, 0}, {10, 0, 10}},
    };
    // One renderer serves all the rows, so bounds kept from an earlier row would show up as a
    // failure.
    for (const auto& c : cases) {
        r.shape = c.shape;
        r.size = c.size;
        o.transform().set_local_euler_angles({0, c.yaw, 0});
        const eng::Bounds b = r.world_bounds();
        EXPECT_TRUE(near(b.center, c.centre)) << int(c.shape) << " yaw " << c.yaw;
        EXPECT_TRUE(near(b.extents, c.extents)) << int(c.shape) << " yaw " << c.yaw;
    }
}

TEST(ShapeRenderer, TintDarkensAndTheFirstBlendShapeStretchesTheHeight) {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    db.load_texts({{"m.json", R"({"id": "shared", "type": "Engine.Render.Material", "name": "Shared",
                                   "fields": {"floats": [{"name": "tint", "value": 0.5}, {"name": "speed", "value": 3}]}})"},
                   {"s.json", R"({"scene": "S", "objects": [{"name": "Tank", "components": [
                       {"type": "Engine.Render.ShapeRenderer", "fields": {"shape": "cylinder", "size": [1, 2, 1],
                        "colour": [0.8, 0.4, 0.2, 1], "material": {"$asset": "shared"}}}]}]})"}});
    db.build_scene("S");
    auto& r = *h.world().find_by_name("Tank")->get_component<ShapeRenderer>();
    EXPECT_EQ(r.shape, ShapeKind::cylinder);
    // Tint darkens by 1 - tint: 0.8 * (1 - 0.5) = 0.4.
    EXPECT_TRUE(near(glm::vec3(r.display_colour()), {0.4f, 0.2f, 0.1f})) << "the shared material's tint";
    EXPECT_FLOAT_EQ(r.get_float("speed"), 3);

    r.set_float("tint", 0.25f);  // the renderer's own value wins
    EXPECT_TRUE(near(glm::vec3(r.display_colour()), {0.6f, 0.3f, 0.15f}));
    // Changing the material must not reach through the renderer's own value of 0.25.
    r.shared_material()->set_float("tint", 1);
    EXPECT_FLOAT_EQ(r.get_float("tint"), 0.25f);
    r.set_float("tint", 7);  // clamped: black, never negative
    // Unclamped, the factor would be 1 - 7 = -6.
    EXPECT_TRUE(near(glm::vec3(r.display_colour()), {0, 0, 0}));
    EXPECT_FLOAT_EQ(r.display_colour().w, 1);

    r.set_blend_shape_weight(0, 50);
    r.set_blend_shape_weight(3, 120);
    // Only weight 0 acts on the height: 2 * (1 + 0.5) = 3. Weight 3 is stored but stretches
    // nothing.
    EXPECT_TRUE(near(r.display_size(), {1, 3, 1}));
    EXPECT_FLOAT_EQ(r.blend_shape_weight(3), 100) << "weights are clamped to 0..100";
    EXPECT_FLOAT_EQ(r.blend_shape_weight(2), 0);
    // The unit cylinder is 2 tall, so its half-height is 1 and a size of 3 gives 3.
    EXPECT_TRUE(near(r.world_bounds().extents, {0.5f, 3, 0.5f}));
    r.set_blend_shape_weight(-1, 10);
    r.set_blend_shape_weight(ShapeRenderer::max_blend_shapes, 10);
    // Valid indices run from 0 to max_blend_shapes - 1. The calls on either side of that range log
    // one error each.
    EXPECT_EQ(h.log().count(eng::log::Level::error), 2u);
}

TEST(ShapeRenderer, UnknownShapeNameIsRefusedWithItsPath) {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    try {
        // Loading alone has to throw; the scene is never built.
        db.load_texts({{"s.json", R"({"scene": "S", "objects": [{"components": [
            {"type": "Engine.Render.ShapeRenderer", "fields": {"shape": "cone"}}]}]})"}});
        ADD_FAILURE() << "accepted";
    } catch (const eng::DataError& e) {
        EXPECT_EQ(e.path(), "$.objects[0].components[0].fields.shape");
        EXPECT_NE(e.problem().find("unknown value 'cone' (known: box, sphere, cylinder, capsule, plane)"),
                  std::string::npos)
            << e.problem();
    }
}

}  // namespace
