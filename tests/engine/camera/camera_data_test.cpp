// Virtual cameras and brains in data files, and the single line a broken one gets.
#include <gtest/gtest.h>

#include "engine/camera/camera_brain.h"
#include "engine/data/asset_database.h"
#include "engine/testing/harness.h"

namespace {

using eng::camera::CameraBrain;
using eng::camera::VirtualCamera;

// Both arguments are JSON objects pasted in as component fields; "{}" keeps the defaults. The
// error paths expected below depend on this layout: the brain is component 1 of object 1, the
// virtual camera component 0 of object 2.
std::string scene(const std::string& brain_fields, const std::string& camera_fields) {
    return R"({"scene": "S", "objects": [
        {"id": "walker", "name": "Walker"},
        {"name": "Main Camera", "tag": "MainCamera",
         "components": [{"type": "Engine.Render.Camera"}, {"type": "Engine.Camera.CameraBrain", "fields": )" +
           brain_fields + R"(}]},
        {"id": "herding", "name": "Herding", "rotation": [50, 0, 0],
         "components": [{"type": "Engine.Camera.VirtualCamera", "fields": )" +
           camera_fields + R"(}]}]})";
}

TEST(CameraData, BrainsAndCamerasReadEveryField) {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    // The brain refers to "herding", which the scene lists after it, so references must resolve
    // whatever the order. The blend target names a component type because it points at a
    // component, while "follow" and "lookAt" point at the object itself.
    db.load_texts({{"s.json", scene(R"({"defaultBlend": {"time": 1.5, "ease": "out_sine"},
                                        "customBlends": [{"to": {"$ref": "herding", "component": "Engine.Camera.VirtualCamera"},
                                                          "blend": {"time": 0}}]})",
                                    R"({"priority": 12, "follow": {"$ref": "walker"}, "lookAt": {"$ref": "walker"},
                                        "followOffset": [0, 8, -6], "lookOffset": [0, 1, 0], "deadZone": [0.5, 0, 0.5],
                                        "damping": 0.3, "fieldOfView": 45})")}});
    db.build_scene("S");
    auto& brain = *h.world().find_first<CameraBrain>();
    auto& cam = *h.world().find_first<VirtualCamera>();
    EXPECT_FLOAT_EQ(brain.default_blend.time, 1.5f);
    EXPECT_EQ(brain.default_blend.ease, eng::tween::EaseKind::out_sine);
    ASSERT_EQ(brain.custom_blends.size(), 1u);
    EXPECT_EQ(brain.custom_blends[0].to.get(), &cam);
    // The blend gives no "from", and the reference stays empty.
    EXPECT_FALSE(brain.custom_blends[0].from);
    EXPECT_EQ(cam.priority, 12);
    EXPECT_EQ(cam.follow.get(), h.world().find_by_name("Walker"));
    EXPECT_EQ(cam.look_at.get(), cam.follow.get());
    EXPECT_FLOAT_EQ(cam.damping, 0.3f);
    EXPECT_FLOAT_EQ(cam.field_of_view, 45);
    // The brain picks its live camera while stepping, so one step must pass before the check.
    h.step();
    EXPECT_EQ(brain.live_camera(), &cam);
}

TEST(CameraData, ABrokenCameraOrBlendIsOneLineNamingTheFileAndTheField) {
    // Some entries give the full path and others just its tail, so the test searches for the text
    // instead of comparing whole paths. "curve" and "wobbly" get different messages: the first is
    // refused as not allowed here, the second as unknown.
    const struct {
        const char* brain;
        const char* camera;
        const char* field;
        const char* problem;
    } cases[] = {
        {R"({"defaultBlend": {"time": -1}})", "{}", "$.objects[1].components[1].fields.defaultBlend.time", "cannot be negative"},
        {R"({"customBlends": [{"blend": {"time": -0.5}}]})", "{}", "customBlends[0].blend.time", "cannot be negative"},
        {R"({"defaultBlend": {"ease": "curve"}})", "{}", "defaultBlend.ease", "not 'curve'"},
        {R"({"defaultBlend": {"ease": "wobbly"}})", "{}", "defaultBlend.ease", "unknown value 'wobbly'"},
        {"{}", R"({"follow": {"$ref": "nobody"}})", "$.objects[2].components[0].fields.follow", "nobody"},
        {"{}", R"({"lookAt": {"$ref": "ghost"}})", "fields.lookAt", "ghost"},
    };
    for (const auto& c : cases) {
        // A fresh world and database for each case keep one refused file from affecting the next.
        eng::testing::Harness h;
        eng::AssetDatabase db{h.world()};
        try {
            // Loading and building share the try block, so the test accepts a refusal from either;
            // both must name the same file.
            db.load_texts({{"scenes/broken.json", scene(c.brain, c.camera)}});
            db.build_scene("S");
            ADD_FAILURE() << "loaded: " << c.brain << " " << c.camera;
        } catch (const eng::DataError& e) {
            const std::string what = e.what();
            EXPECT_EQ(e.file(), "scenes/broken.json");
            EXPECT_NE(e.path().find(c.field), std::string::npos) << what;
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << what;
            // The full message has to stay on one line, even with the file, path and problem in
            // it.
            EXPECT_EQ(what.find('\n'), std::string::npos) << "one line: " << what;
        }
        // Checked after the exception: a refusal must not leave a half-built scene in the world.
        EXPECT_EQ(h.world().find_first<CameraBrain>(), nullptr) << "nothing of a refused file runs";
    }
}

}  // namespace
