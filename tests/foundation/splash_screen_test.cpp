/*
 * Plays the splash scene built from JSON and watches its two events, the fading of a logo and the
 * change to the next scene. Build registers listeners that write the event and its frame number to
 * a log, and the tests then advance time and read that log, the logo's alpha and the active scene.
 */
#include "foundation/splash_screen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/testing/harness.h"
#include "engine/time/clock.h"
#include "engine/ui/canvas_group.h"

namespace {

using Tarnwick::Utils::SplashScreenController;

struct Splash : ::testing::Test {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    std::vector<std::string> log;

    // Takes the scene's objects as JSON text. Next follows Splash in the build list and is the
    // scene the controller moves on to. The listeners are added before the scene is built, so that
    // an event raised early is not missed.
    void Build(const std::string& objects) {
        h.world().project().build_scenes = {"Splash", "Next"};
        db.load_texts({{"splash.json", R"({"scene": "Splash", "objects": [)" + objects + "]}"},
                       {"next.json", R"({"scene": "Next", "objects": []})"}});
        db.install_scene_loader();
        SplashScreenController::OnSplashScreenStarted.add([this] { log.push_back("started " + Frame()); });
        SplashScreenController::OnAllLogosShowed.add([this] { log.push_back("showed " + Frame()); });
        db.build_scene("Splash");
    }
    std::string Frame() const { return std::to_string(eng::time::frame_count()); }
};

TEST_F(Splash, WithoutLogosBothEventsComeInOneFrameAndTheNextSceneFollows) {
    Build(R"({"name": "Splash", "components": [{"type": "Tarnwick.Utils.SplashScreenController",
              "fields": {"secondsAfterLogosToLoad": 0.5}}]})");
    h.step(3);
    ASSERT_EQ(log.size(), 2u);
    // Cuts off "started " with 8 characters and "showed " with 7, leaving the two frame numbers to
    // compare.
    EXPECT_EQ(log[0].substr(8), log[1].substr(7));
    h.run_seconds(0.5);
    EXPECT_EQ(h.world().active_scene().name, "Splash");
    // The change to the next scene has to fall within this short extra time.
    h.run_seconds(0.2);
    EXPECT_EQ(h.world().active_scene().name, "Next");
}

TEST_F(Splash, ALogoFadesInHoldsAndFadesOut) {
    // The 5 seconds before the next load keep the splash scene, and with it the logo, alive
    // through all the checks below.
    Build(R"({"id": "logo", "name": "Logo", "components": [{"type": "Engine.UI.CanvasGroup"},
               {"type": "Tarnwick.Utils.SplashLogo", "fields": {
                 "canvas": {"$ref": "logo", "component": "Engine.UI.CanvasGroup"}, "fadeDuration": 1, "duration": 2}}]},
             {"name": "Splash", "components": [{"type": "Tarnwick.Utils.SplashScreenController",
               "fields": {"secondsAfterLogosToLoad": 5, "splashLogos": [{"$ref": "logo", "component": "Tarnwick.Utils.SplashLogo"}]}}]})");
    auto* group = h.world().find_by_name("Logo")->get_component<eng::ui::CanvasGroup>();
    h.step();
    EXPECT_EQ(group->alpha, 0.0f);
    // Halfway through the fade of 1 second; the wide bounds allow for frame steps.
    h.run_seconds(0.5);
    EXPECT_GT(group->alpha, 0.3f);
    EXPECT_LT(group->alpha, 0.7f);
    h.run_seconds(1.5);
    EXPECT_GT(group->alpha, 0.9f);
    // Just the start has been reported while the logo is still showing.
    EXPECT_TRUE(log.size() == 1);
    h.run_seconds(2.0);
    EXPECT_LT(group->alpha, 0.6f);
    h.run_seconds(1.0);
    EXPECT_EQ(group->alpha, 0.0f);
    // The second event has come by the time the logo has faded out completely.
    EXPECT_EQ(log.size(), 2u);
}

}  // namespace
