/*
 * Builds the catalogue's meshes by name and checks their geometry: sound structure, outward faces,
 * size, and a base at height zero. Further tests look at single meshes through their named parts,
 * and at the blend shape that pulls the fleece into the body. A part is a range of the index list,
 * so its vertices are reached through mesh.indices.
 */
#include "engine/mesh/builtin.h"

#include <cmath>

#include <gtest/gtest.h>

#include "mesh_checks.h"

namespace {

using eng::mesh::builtin;
using eng::mesh::Mesh;

TEST(BuiltinMesh, EveryEntryIsAWellFormedOutwardFacingMesh) {
    for (const auto& entry : eng::mesh::builtin_catalogue()) {
        const Mesh* mesh = builtin(entry.name);
        ASSERT_NE(mesh, nullptr) << entry.name;
        EXPECT_EQ(check(*mesh), "") << entry.name;
        EXPECT_GT(mesh->triangle_count(), 0u) << entry.name;
        EXPECT_FALSE(mesh->parts.empty()) << entry.name;
        for (const auto& v : mesh->vertices) {
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << entry.name;
            // The sum is NaN or infinite as soon as one coordinate is, so one test covers all
            // three.
            ASSERT_TRUE(std::isfinite(v.position.x + v.position.y + v.position.z)) << entry.name;
        }
        // The signed volume is positive when the faces wind outwards. The plane is skipped because
        // a flat sheet encloses nothing.
        if (entry.name != "plane") {
            EXPECT_GT(wk_test::enclosed_volume(*mesh), 0.0) << entry.name << " faces inwards";
        }
        // Somebody always carries the renderer's colour, so a colour authored on a renderer shows.
        bool coloured = false;
        for (const auto& part : mesh->parts)
            coloured |= part.takes_renderer_colour;
        EXPECT_TRUE(coloured) << entry.name;
        // A second lookup must return the same pointer, not a new copy.
        EXPECT_EQ(builtin(entry.name), mesh) << "built once and kept";
    }
    // A misspelt name gives null and no substitute; the list of names holds the right spelling.
    EXPECT_EQ(builtin("quadruped_wooly"), nullptr);
    EXPECT_NE(eng::mesh::builtin_names().find("quadruped_woolly"), std::string::npos);
}

TEST(BuiltinMesh, ObjectsStandOnTheGroundAtANaturalSize) {
    const struct {
        const char* name;
        float min_height, max_height;
    } cases[] = {
        {"quadruped_woolly", 0.8f, 1.1f},
        {"quadruped", 0.6f, 0.9f},
        {"figure", 1.6f, 1.8f},
        {"figure_hat", 1.75f, 1.95f},
        {"fence", 0.95f, 1.1f},
        {"machine", 1.5f, 1.8f},
        {"treadmill", 1.1f, 1.4f},
        {"crate", 0.79f, 0.81f},
        {"bale", 0.6f, 0.85f},
        {"tuft", 0.25f, 0.4f},
        {"tree", 2.3f, 3.0f},
        {"pine", 2.2f, 2.8f},
        {"bush", 0.7f, 1.0f},
    };
    for (const auto& c : cases) {
        const eng::Bounds b = builtin(c.name)->bounds;
        EXPECT_NEAR(b.min().y, 0.0f, 0.02f) << c.name << " floats or sinks";
        EXPECT_GE(b.size().y, c.min_height) << c.name;
        EXPECT_LE(b.size().y, c.max_height) << c.name;
        EXPECT_NEAR(b.center.x, 0.0f, 0.05f) << c.name << " is centred on its origin";
    }
}

/// The ellipsoid through the extremes of one part's vertices.
struct Ellipsoid {
    glm::vec3 centre, radii;
    /// 1 on the surface, below 1 inside.
    float reach(glm::vec3 p) const {
        // Dividing by the radii turns the ellipsoid into a unit sphere, and the result is the
        // squared distance: a point halfway out gives 0.25. Each radius must be above zero.
        const glm::vec3 d = (p - centre) / radii;
        return glm::dot(d, d);
    }
};
// Takes the bounding box of the vertices the part uses. The limits start far out and reversed so
// that the first vertex replaces both. The result fits only a part that is itself an ellipsoid
// lined up with the axes.
Ellipsoid ellipsoid_of(const Mesh& m, const eng::mesh::Part& part) {
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (std::uint32_t i = part.first_index; i < part.first_index + part.index_count; ++i) {
        lo = glm::min(lo, m.vertices[m.indices[i]].position);
        hi = glm::max(hi, m.vertices[m.indices[i]].position);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

TEST(BuiltinMesh, ShornFleeceDisappearsInsideTheBody) {
    const Mesh& sheep = *builtin("quadruped_woolly");
    ASSERT_EQ(sheep.blend_shape_index("shorn"), 0) << "the fleece is blend shape 0";
    // There is one offset for each vertex of the whole mesh, so it is looked up with the vertex
    // number and not the position in the index list.
    const auto& offsets = sheep.blend_shapes[0].offsets;
    const auto& fleece = sheep.parts[std::size_t(sheep.part_index("fleece"))];
    const auto& skin = sheep.parts[std::size_t(sheep.part_index("skin"))];
    ASSERT_TRUE(fleece.takes_renderer_colour);
    // The skin is one ellipsoid; the crown tuft hides in the head, the first ellipsoid of the face.
    const Ellipsoid body = ellipsoid_of(sheep, skin);
    // These numbers are written by hand and must be kept equal to the head of the mesh if that is
    // reshaped.
    const Ellipsoid head{{0.0f, 0.7f, 0.47f}, {0.12f, 0.13f, 0.16f}};
    int outside_full = 0;
    for (std::uint32_t i = fleece.first_index; i < fleece.first_index + fleece.index_count; ++i) {
        const std::uint32_t v = sheep.indices[i];
        const glm::vec3 full = sheep.vertices[v].position;
        // Adding the whole offset gives the fully shorn shape. Being inside either ellipsoid is
        // enough; the factor 1.2 makes the head stricter, with a limit of about 0.79. As reach is
        // squared, 0.95 means about 97 percent of the radius.
        const glm::vec3 bare = full + offsets[v];
        // Vertices shared by triangles are counted once per index, so this is not a number of
        // distinct vertices.
        outside_full += body.reach(full) > 1.0f;
        // Below 0.95: inside the tessellated surface too, not just the smooth one.
        ASSERT_LT(std::min(body.reach(bare), head.reach(bare) * 1.2f), 0.95f)
            << "vertex " << v << " shows when shorn";
    }
    EXPECT_GT(outside_full, 1000) << "a full fleece stands out of the body";
    // The body was measured on the unshorn mesh, which holds for the shorn one only if the skin
    // does not move.
    for (std::uint32_t i = skin.first_index; i < skin.first_index + skin.index_count; ++i)
        ASSERT_EQ(offsets[sheep.indices[i]], glm::vec3(0.0f)) << "only the fleece moves";
}

TEST(BuiltinMesh, FiguresDifferInWhatTheyWear) {
    const struct {
        const char* name;
        bool hat, apron;
    } cases[] = {
        {"figure", false, false},      {"figure_hat", true, false},      {"figure_cap", true, false},
        {"figure_apron", false, true}, {"figure_apron_cap", true, true},
    };
    for (const auto& c : cases) {
        const Mesh& m = *builtin(c.name);
        // part_index is negative for an absent part, so comparing with the flag catches a missing
        // hat as well as an unwanted one.
        EXPECT_EQ(m.part_index("hat") >= 0, c.hat) << c.name;
        EXPECT_EQ(m.part_index("apron") >= 0, c.apron) << c.name;
        for (const char* part : {"shirt", "trousers", "skin", "hair", "shoes"})
            EXPECT_GE(m.part_index(part), 0) << c.name;
    }
    EXPECT_GT(builtin("figure_hat")->bounds.max().y, builtin("figure")->bounds.max().y + 0.1f)
        << "a hat shows above the head";
}

}  // namespace
