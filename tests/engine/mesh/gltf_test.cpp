#include "engine/mesh/gltf.h"

#include <gtest/gtest.h>

#include "engine/mesh/model_cache.h"
#include "gltf_files.h"
#include "mesh_checks.h"
#include "support/near.h"

namespace {

testing::AssertionResult near(glm::vec3 got, glm::vec3 want) {
    return wk_test::near(got, want, 1e-5f);
}

namespace fs = std::filesystem;
using wk_test::GltfFile;

fs::path scratch(const std::string& name) {
    const fs::path dir = fs::path(testing::TempDir()) / "wk_gltf_test";
    fs::create_directories(dir);
    return dir / name;
}

TEST(Gltf, TextAndBinaryFilesGiveTheSameMirroredOutwardMesh) {
    const GltfFile tetra = wk_test::tetrahedron();
    for (const std::string& path : {wk_test::write_file(scratch("tetra.gltf"), wk_test::gltf_text(tetra)),
                                    wk_test::write_file(scratch("tetra.glb"), wk_test::glb_bytes(tetra))}) {
        const eng::mesh::ModelResult r = eng::mesh::load_gltf(path);
        ASSERT_TRUE(r.mesh) << path << ": " << r.error;
        const eng::mesh::Mesh& m = *r.mesh;
        EXPECT_EQ(check(m), "") << path;
        EXPECT_EQ(m.triangle_count(), 4u);
        // +X in the file is left: the model comes out mirrored into x <= 0, still facing out.
        EXPECT_TRUE(near(m.bounds.min(), {-1, 0, 0}));
        EXPECT_TRUE(near(m.bounds.max(), {0, 1, 1}));
        EXPECT_NEAR(wk_test::enclosed_volume(m), 1.0 / 6.0, 1e-6);
        ASSERT_EQ(m.parts.size(), 2u);
        EXPECT_EQ(m.parts[0].name, "Red");
        EXPECT_EQ(m.parts[0].index_count, 9u);
        EXPECT_TRUE(near(glm::vec3(m.parts[0].colour), {0.8f, 0.1f, 0.1f}));
        EXPECT_EQ(m.parts[1].name, "Blue");
        EXPECT_TRUE(m.parts[1].takes_renderer_colour);
        for (const auto& v : m.vertices)
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
        // The slanted face's normal, mirrored.
        const auto& slanted = m.vertices[m.indices[9]];
        EXPECT_TRUE(near(slanted.normal, glm::normalize(glm::vec3(-1, 1, 1))));
    }
}

TEST(Gltf, NodeTransformsPlaceTheMeshAndMissingNormalsAreComputed) {
    GltfFile tetra = wk_test::tetrahedron(/*normals=*/false);
    tetra.doc["nodes"] = {{{"children", {1}}, {"translation", {2, 0, 0}}},
                          {{"mesh", 0}, {"scale", {2, 2, 2}}}};
    const auto r =
        eng::mesh::load_gltf(wk_test::write_file(scratch("placed.gltf"), wk_test::gltf_text(tetra)));
    ASSERT_TRUE(r.mesh) << r.error;
    EXPECT_TRUE(near(r.mesh->bounds.min(), {-4, 0, 0}));
    EXPECT_TRUE(near(r.mesh->bounds.max(), {-2, 2, 2}));
    EXPECT_NEAR(wk_test::enclosed_volume(*r.mesh), 8.0 / 6.0, 1e-5);
    glm::vec3 centre{0.0f};  // the corners' centroid: every corner appears once per face
    for (const auto& v : r.mesh->vertices)
        centre += v.position / float(r.mesh->vertices.size());
    for (const auto& v : r.mesh->vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
        EXPECT_GT(glm::dot(v.normal, v.position - centre), 0.0f) << "computed normals point out";
    }
}

TEST(Gltf, ABrokenFileIsRefusedWithWhatIsWrong) {
    using Edit = void (*)(GltfFile&);
    const struct {
        const char* what;
        Edit edit;
        const char* expected;
    } cases[] = {
        {"no meshes",
         [](GltfFile& f) {
             f.doc.erase("meshes");
             f.doc["nodes"] = {nlohmann::json::object()};
         },
         "holds no mesh"},
        {"lines only",
         [](GltfFile& f) {
             for (auto& p : f.doc["meshes"][0]["primitives"])
                 p["mode"] = 1;
         },
         "holds no triangle mesh"},
        {"index past the positions",
         [](GltfFile& f) {
             f.indices({0, 1, 40});
             f.doc["meshes"][0]["primitives"][1]["indices"] = 4;
         },
         "index 40 past its 12 positions"},
        {"accessor past its buffer", [](GltfFile& f) { f.doc["accessors"][0]["count"] = 40; },
         "reaches past the end"},
        {"positions as integers", [](GltfFile& f) { f.doc["accessors"][0]["componentType"] = 5123; },
         "is not made of three floats"},
        {"no positions",
         [](GltfFile& f) {
             for (auto& p : f.doc["meshes"][0]["primitives"])
                 p["attributes"].erase("POSITION");
         },
         "without positions"},
        {"a node that contains itself", [](GltfFile& f) { f.doc["nodes"][0]["children"] = {0}; },
         "nests its nodes"},
        {"a missing buffer file",
         [](GltfFile& f) {
             f.doc["buffers"] = {{{"byteLength", 4}, {"uri", "nowhere.bin"}}};
         },
         "cannot be read as glTF"},
    };
    for (const auto& c : cases) {
        GltfFile file = wk_test::tetrahedron();
        c.edit(file);
        std::string text = wk_test::gltf_text(file);
        if (file.doc.contains("buffers") && !file.doc["buffers"].empty()) {
            nlohmann::json doc = file.doc;  // the edit chose its own buffers
            text = doc.dump();
        }
        const auto r = eng::mesh::load_gltf(wk_test::write_file(scratch("broken.gltf"), text));
        EXPECT_FALSE(r.mesh) << c.what;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.what << ": " << r.error;
    }
}

TEST(Gltf, AFileThatIsNotAModelIsRefusedByName) {
    const std::vector<std::uint8_t> glb = wk_test::glb_bytes(wk_test::tetrahedron());
    const struct {
        std::string path;
        const char* expected;
    } cases[] = {
        {scratch("absent.glb").string(), "does not exist"},
        {wk_test::write_file(scratch("garbage.gltf"), std::string("{ this is not json")),
         "cannot be read as glTF"},
        {wk_test::write_file(scratch("empty.glb"), std::string()), "cannot be read as glTF"},
        {wk_test::write_file(scratch("cut.glb"), std::vector<std::uint8_t>(glb.begin(), glb.begin() + 40)),
         "cannot be read"},
        {wk_test::write_file(scratch("model.obj"), std::string("v 0 0 0")), "is not a model file"},
        {scratch("").string(), "is not a"},
    };
    for (const auto& c : cases) {
        const auto r = eng::mesh::load_gltf(c.path);
        EXPECT_FALSE(r.mesh) << c.path;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.path << ": " << r.error;
    }
}

TEST(ModelCache, LoadsAFileOnceAndRemembersItsProblem) {
    const std::string good =
        wk_test::write_file(scratch("cached.glb"), wk_test::glb_bytes(wk_test::tetrahedron()));
    const auto first = eng::mesh::find_model(good);
    ASSERT_NE(first.mesh, nullptr);
    EXPECT_TRUE(first.first);
    fs::remove(good);
    const auto again = eng::mesh::find_model(good);
    EXPECT_EQ(again.mesh, first.mesh) << "kept, not read again";
    EXPECT_FALSE(again.first);

    const std::string bad = scratch("never.glb").string();
    const auto missing = eng::mesh::find_model(bad);
    EXPECT_EQ(missing.mesh, nullptr);
    EXPECT_TRUE(missing.first);
    ASSERT_NE(missing.error, nullptr);
    EXPECT_EQ(*missing.error, "does not exist");
    EXPECT_FALSE(eng::mesh::find_model(bad).first) << "reported once";
}

}  // namespace

namespace {

TEST(Gltf, TheDemoSceneModelIsAWholeOutwardMesh) {
    const auto r = eng::mesh::load_gltf(std::string(WK_CONTENT_DIR) + "/models/windmill.gltf");
    ASSERT_TRUE(r.mesh) << r.error;
    EXPECT_EQ(check(*r.mesh), "");
    EXPECT_GT(r.mesh->triangle_count(), 200u);
    EXPECT_EQ(r.mesh->parts.size(), 5u) << "stone, roof, wood, glass, sail";
    EXPECT_NEAR(r.mesh->bounds.min().y, 0.0f, 1e-4f) << "stands on the ground";
    // Every closed piece faces out: the volume is positive and about the tower's.
    const double volume = wk_test::enclosed_volume(*r.mesh);
    EXPECT_GT(volume, 4.0);
    EXPECT_LT(volume, 9.0);
}

}  // namespace

namespace {

TEST(Gltf, DamagedBytesNeverCrashTheLoader) {
    // Deterministic damage to a good .glb: bytes overwritten in the header, the JSON and the
    // buffer, and cut short. Every answer is a checked mesh or a reason (the sanitizers watch the
    // reads).
    const std::vector<std::uint8_t> good = wk_test::glb_bytes(wk_test::tetrahedron());
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> bytes = good;
        if (round % 10 == 9) {
            bytes.resize(next() % bytes.size());
        } else {
            for (int k = 0; k < 1 + round % 4; ++k)
                bytes[next() % bytes.size()] = std::uint8_t(next());
        }
        const auto r = eng::mesh::load_gltf(wk_test::write_file(scratch("damaged.glb"), bytes));
        if (r.mesh) {
            EXPECT_EQ(check(*r.mesh), "") << "round " << round;
        } else {
            EXPECT_FALSE(r.error.empty()) << "round " << round;
            ++refused;
        }
    }
    EXPECT_GT(refused, 30) << "damage is noticed";
}

}  // namespace
