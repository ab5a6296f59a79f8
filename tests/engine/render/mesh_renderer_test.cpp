/*
 * Checks what a mesh renderer draws: which mesh, in which part colours, at what size and within
 * what bounds. Some tests add the component directly, others load it from scene text so that field
 * parsing and its errors are covered too. Models named by path are read from a content folder that
 * the fixture writes under the test temp directory. A model that can't be used has to end in one
 * logged error and a box, while an unknown built-in name has to throw.
 */
#include "engine/render/mesh_renderer.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/data/asset_database.h"
#include "engine/mesh/builtin.h"
#include "engine/mesh/gltf_files.h"
#include "engine/mesh/mesh.h"
#include "engine/platform/static_registry.h"
#include "engine/render/shape_renderer.h"
#include "engine/testing/harness.h"
#include "support/near.h"

namespace {

using wk_test::near;

namespace fs = std::filesystem;
using eng::render::MeshRenderer;

// Wraps the given fields in a scene holding one object, builds it and returns that object's
// renderer, which belongs to the world. The file argument is the name the scene text is loaded
// under; the model test passes a path inside the content folder, so that its mesh path can be
// found from there.
MeshRenderer& load_one(eng::AssetDatabase& db, eng::World& world, const std::string& fields,
                       const std::string& file = "s.json") {
    db.load_texts({{file, R"({"scene": "S", "objects": [{"name": "Thing", "components": [
        {"type": "Engine.Render.MeshRenderer", "fields": )" +
                              fields + "}]}]}"}});
    db.build_scene("S");
    return *world.find_by_name("Thing")->get_component<MeshRenderer>();
}

TEST(MeshRenderer, ColourFillsTheColouredPartsAndPartColoursAndTintOverrideByName) {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    MeshRenderer& r = load_one(db, h.world(), R"({"mesh": "quadruped_woolly", "colour": [0.2, 0.2, 0.25, 1],
        "partColours": [{"part": "face", "colour": [0.9, 0.8, 0.7, 1]}, {"part": "no such part", "colour": [1, 0, 0, 1]}]})");
    const eng::mesh::Mesh& sheep = *eng::mesh::builtin("quadruped_woolly");
    ASSERT_EQ(r.drawn_mesh(), &sheep);
    const auto part = [&](const char* name) { return r.part_colour(std::size_t(sheep.part_index(name))); };
    // The fleece takes the renderer's colour as a factor on the mesh's own, whereas the face below
    // has its colour replaced outright.
    EXPECT_TRUE(near(glm::vec3(part("fleece")),
                     glm::vec3(sheep.parts[std::size_t(sheep.part_index("fleece"))].colour) *
                         glm::vec3(0.2f, 0.2f, 0.25f)));
    EXPECT_TRUE(near(glm::vec3(part("face")), {0.9f, 0.8f, 0.7f}));
    EXPECT_EQ(part("legs"), sheep.parts[std::size_t(sheep.part_index("legs"))].colour) << "its own colour";
    std::vector<glm::vec4> colours;
    r.append_part_colours(colours);
    // One colour per mesh part: the entry for the part that doesn't exist adds nothing.
    ASSERT_EQ(colours.size(), sheep.parts.size());

    r.set_float("tint", 0.5f);
    // Tint also applies to an overridden part: 0.9 * 0.5 = 0.45.
    EXPECT_TRUE(near(glm::vec3(part("face")), {0.45f, 0.4f, 0.35f}));
    r.set_part_colour("face", {0, 0, 1, 1});
    // The tint set earlier still halves a part colour given after it.
    EXPECT_TRUE(near(glm::vec3(part("face")), {0, 0, 0.5f}));
}

TEST(MeshRenderer, BlendShapeZeroShearsAWoollyMeshAndStretchesOneWithoutBlendShapes) {
    eng::testing::Harness h;
    auto& o = h.world().create_object("Thing");
    auto& r = o.add_component<MeshRenderer>();
    r.set_mesh("quadruped_woolly");
    const eng::Bounds full = r.world_bounds();
    r.set_blend_shape_weight(0, 75);
    // Weights are given from 0 to 100 and handed to drawing as fractions, so 75 becomes 0.75.
    EXPECT_FLOAT_EQ(r.drawn_blend_weights().x, 0.75f);
    EXPECT_TRUE(near(r.display_size(), glm::vec3(1.0f))) << "the mesh's own blend shape, no stretch";
    EXPECT_EQ(r.world_bounds(), full) << "the bounds hold every pose";

    // The weight outlives the change of mesh. Having no blend shape to drive, it now stretches the
    // height by 1 + 0.75, taking the crate from 0.8 to 1.4.
    r.set_mesh("crate");
    EXPECT_EQ(r.drawn_blend_weights(), glm::vec2(0.0f));
    EXPECT_TRUE(near(r.display_size(), {1.0f, 1.75f, 1.0f}));
    EXPECT_NEAR(r.world_bounds().size().y, 0.8f * 1.75f, 1e-4f);
}

TEST(MeshRenderer, WorldBoundsFollowTheMeshSizeAndTransform) {
    eng::testing::Harness h;
    auto& o = h.world().create_object("Thing");
    o.transform().set_local_position({5, 0, 0});
    o.transform().set_local_euler_angles({0, 90, 0});
    auto& r = o.add_component<MeshRenderer>();
    r.set_mesh("treadmill");
    // Size works along the mesh's own axes, before the rotation, which is why the doubled X shows
    // up in world Z below.
    r.size = {2, 1, 1};
    const eng::Bounds local = eng::mesh::builtin("treadmill")->bounds;
    const eng::Bounds b = r.world_bounds();
    // Turned a quarter: the treadmill's length (Z) lies along X, its doubled width along Z.
    EXPECT_NEAR(b.size().x, local.size().z, 1e-4f);
    EXPECT_NEAR(b.size().z, local.size().x * 2.0f, 1e-4f);
    EXPECT_NEAR(b.min().y, 0.0f, 1e-4f);
    // The quarter turn carries local +Z onto world +X, so the mesh's centre offset in Z is added
    // to the object's x of 5.
    EXPECT_NEAR(b.center.x, 5.0f + local.center.z, 1e-4f);

    r.set_mesh("");
    EXPECT_EQ(r.drawn_mesh(), nullptr) << "no mesh, nothing drawn";
    // Without a mesh the bounds collapse to a point instead of keeping those of the treadmill.
    EXPECT_EQ(r.world_bounds().extents, glm::vec3(0.0f));
}

TEST(MeshRenderer, AnUnknownBuiltInNameIsRefusedWithItsPath) {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    try {
        load_one(db, h.world(), R"({"mesh": "quadruped_wooly"})");
        // Reached only if nothing was thrown; without it, an accepted name would let the test
        // pass.
        ADD_FAILURE() << "accepted";
    } catch (const eng::DataError& e) {
        EXPECT_EQ(e.path(), "$.objects[0].components[0].fields.mesh");
        // Matches just the start of the list of known names, so built-in meshes added after the
        // box don't break the test.
        EXPECT_NE(e.problem().find("no built-in mesh is named 'quadruped_wooly' (known: box, "),
                  std::string::npos)
            << e.problem();
    }
}

// Gives each test a content folder with a scenes folder and a project.json holding an empty
// object. The path is the same for every test and nothing deletes it afterwards, so a test must
// write the files it relies on.
class ModelFiles : public testing::Test {
  protected:
    void SetUp() override {
        content_ = fs::path(testing::TempDir()) / "wk_mesh_renderer_test" / "content";
        fs::create_directories(content_ / "scenes");
        wk_test::write_file(content_ / "project.json", std::string("{}"));
    }
    fs::path content_;
};

TEST_F(ModelFiles, AModelUnderTheContentFolderIsDrawnWithItsOwnColours) {
    const std::string file =
        wk_test::write_file(content_ / "models" / "tetra.glb", wk_test::glb_bytes(wk_test::tetrahedron()));
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    MeshRenderer& r = load_one(db, h.world(), R"({"mesh": "models/tetra.glb", "size": [2, 2, 2]})",
                               (content_ / "scenes" / "s.json").string());
    // Compared as paths and in normal form, so that a different spelling of the same location
    // doesn't count as a mismatch.
    EXPECT_EQ(fs::path(r.mesh.file), fs::path(file).lexically_normal()) << "read from the content folder";
    ASSERT_NE(r.drawn_mesh(), nullptr);
    EXPECT_FALSE(r.is_placeholder());
    EXPECT_EQ(r.drawn_mesh()->parts.size(), 2u);
    EXPECT_TRUE(near(glm::vec3(r.part_colour(1)), {0.1f, 0.2f, 0.9f})) << "white × the file's blue";
    // Size 2 doubles the mesh's own lowest corner, which is (-1, 0, 0).
    EXPECT_TRUE(near(r.world_bounds().min(), {-2, 0, 0}));
    EXPECT_EQ(h.log().count(eng::log::Level::error), 0u);
}

TEST_F(ModelFiles, AMissingOrBrokenModelIsOneLineAndAPlaceholderBox) {
    wk_test::write_file(content_ / "models" / "broken.gltf",
                        std::string("{\"asset\": {\"version\": \"2.0\"}}"));
    // One file that is absent, and one that is readable JSON but has no mesh in it; each has its
    // own wording in the log.
    const struct {
        const char* mesh;
        const char* line;
    } cases[] = {
        {"models/absent.glb", "models/absent.glb does not exist; it is drawn as a placeholder box"},
        {"models/broken.gltf", "models/broken.gltf holds no mesh; it is drawn as a placeholder box"},
    };
    for (const auto& c : cases) {
        eng::testing::Harness h;
        eng::AssetDatabase db{h.world()};
        const std::string scene = (content_ / "scenes" / "s.json").string();
        // Two objects name the same file, so a second error line would show that the failure is
        // reported per renderer. Only A has a colour, which the placeholder must take on.
        db.load_texts({{scene, std::string(R"({"scene": "S", "objects": [
            {"name": "A", "components": [{"type": "Engine.Render.MeshRenderer", "fields": {"mesh": ")") +
                                   c.mesh +
                                   R"(", "colour": [1, 0, 1, 1]}}]},
            {"name": "B", "components": [{"type": "Engine.Render.MeshRenderer", "fields": {"mesh": ")" +
                                   c.mesh + R"("}}]}]})"}});
        db.build_scene("S");
        // Asserted, not just expected, because the failure message on the next check reads the
        // first log line and needs one to exist.
        ASSERT_EQ(h.log().count(eng::log::Level::error), 1u) << c.mesh << ": one line for both renderers";
        EXPECT_TRUE(h.log().contains(c.line, eng::log::Level::error)) << h.log().lines()[0].text;
        EXPECT_TRUE(h.log().contains("A (MeshRenderer)")) << "the first renderer that named it";
        const auto& a = *h.world().find_by_name("A")->get_component<MeshRenderer>();
        EXPECT_TRUE(a.is_placeholder());
        EXPECT_EQ(a.drawn_mesh(), eng::mesh::builtin("box"));
        EXPECT_EQ(a.part_colour(0), glm::vec4(1, 0, 1, 1));
        // The placeholder is the unit box, half a unit to each side of the object.
        EXPECT_TRUE(near(a.world_bounds().extents, glm::vec3(0.5f)));
        eng::static_registry::reset_all();  // the next case reads the files afresh
    }
}

}  // namespace
