// The game's own start, on the real content: the level flow into the farm, the tap-to-play
// screen, and every way of steering the herder through the engine's input devices.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/input/devices.h"
#include "engine/input/input_step.h"
#include "engine/input/keyboard.h"
#include "engine/input/screen.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "game/sheep.h"
#include "game/sheep_tap.h"
#include "game/start_level_on_tap.h"
#include "input/input_movement.h"
#include "input/joystick_widgets.h"
#include "levels/level_counter.h"
#include "levels/level_events.h"
#include "levels/screens.h"
#include "support/temp_folder.h"
#include "tutorial/tutorial.h"

namespace {

using eng::input::Key;
using Tarnwick::ForgewellFramework::TapToPlay;
using Tarnwick::Levels::LevelCounter;
using Tarnwick::Levels::LevelEvents;
using Tarnwick::Levels::LevelState;

struct FarmStart : ::testing::Test {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    int started = 0;

    void SetUp() override {
        eng::prefs::delete_all();
        h.world().system<eng::input::InputStep>();
        db.load_folder(WK_CONTENT_DIR);
        db.install_scene_loader();
        LevelEvents::OnStartLevel.add([this] { ++started; });
    }
    eng::SceneObject& Object(const char* name) {
        eng::SceneObject* o = h.world().find_by_name(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    glm::vec3 Herder() { return Object("Herder").transform().position(); }
    void Tap(glm::vec2 at) {
        h.touch_down(at);
        h.step();
        h.touch_up();
        h.step(2);
    }
};

TEST_F(FarmStart, TheLevelFlowLoadsTheFarmAndATapStartsTheLevelOnce) {
    db.build_scene("Levels");
    h.step(3);
    ASSERT_EQ(h.world().active_scene().name, "Farm");
    ASSERT_NE(LevelCounter::Instance(), nullptr);
    EXPECT_EQ(LevelEvents::ActualState(), LevelState::LOADED);
    TapToPlay* screen = h.world().find_first<TapToPlay>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->waitingForTap);
    EXPECT_EQ(started, 0);

    Tap({270, 480});
    EXPECT_EQ(started, 1);
    EXPECT_EQ(LevelEvents::ActualState(), LevelState::STARTED);
    EXPECT_FALSE(screen->waitingForTap);
    EXPECT_FALSE(Object("TapToPlay").transform().children().front()->scene_object().active_self());
    Tap({270, 480});  // a second tap starts nothing
    EXPECT_EQ(started, 1);
    EXPECT_EQ(Object("Text").get_component<eng::ui::TextLabel>()->text, "Level 1");
}

TEST_F(FarmStart, OpeningTheFarmOnItsOwnMakesALevelManagerThatLoadsNothing) {
    db.build_scene("Farm");
    h.step(2);
    EXPECT_NE(LevelEvents::Instance(), nullptr);
    EXPECT_EQ(h.world().active_scene().name, "Farm");
    h.shutdown();
    EXPECT_TRUE(eng::prefs::has_key("Tarnwick.Levels.LevelNumber"));
    EXPECT_TRUE(eng::prefs::has_key("Tarnwick.Levels.ChapterNumber"));
}

TEST_F(FarmStart, HoldingDWalksTheHerderToTheRightOfTheScreen) {
    db.build_scene("Farm");
    h.step(2);
    const glm::vec3 before = Herder();
    eng::input::keyboard().press(Key::d);
    h.run_seconds(1.0);
    eng::input::keyboard().release(Key::d);
    const glm::vec3 after = Herder();
    EXPECT_GT(after.x - before.x, 1.0f);
    EXPECT_LT(std::abs(after.z - before.z), 0.3f);
    h.run_seconds(0.5);
    EXPECT_LT(std::abs(Herder().x - after.x), 0.3f);  // stops when the key is released
}

TEST_F(FarmStart, ADragShowsTheStickWhereItStartedAndSteersWithTheKeyboardSwitchedOff) {
    db.build_scene("Farm");
    h.step(2);
    Tap({270, 480});  // the stick comes with the level's start
    eng::SceneObject& ring =
        Object("Stick").get_component<Tarnwick::Inputs::FloatingJoystick>()->background->scene_object();
    EXPECT_FALSE(ring.active_self());
    // The keyboard's behaviour off: its own actions stop, the touch actions do not.
    Object("KeyboardInput").get_component<Tarnwick::Inputs::InputMovement>()->set_enabled(false);

    const glm::vec3 before = Herder();
    h.touch_down({150, 300});
    h.step();
    for (int i = 1; i <= 5; ++i) {
        h.touch_move({150.0f + 8.0f * i, 300.0f});
        h.step();
    }
    EXPECT_TRUE(ring.active_self());
    EXPECT_EQ(ring.get_component<eng::ui::RectTransform>()->anchored_position, glm::vec2(150, 300));
    // The knob leans the way of the drag, and the widget's direction reaches the virtual stick.
    EXPECT_GT(ring.transform()
                  .children()
                  .front()
                  ->scene_object()
                  .get_component<eng::ui::RectTransform>()
                  ->anchored_position.x,
              0.0f);
    EXPECT_GT(Tarnwick::Inputs::JoystickInputManager::GetInput().x, 0.0f);
    h.run_seconds(0.7);
    EXPECT_GT(Herder().x - before.x, 0.5f);
    h.touch_up();
    h.step(2);
    EXPECT_FALSE(ring.active_self());
}

// The tap that starts the level is not the tutorial's first drag: the stick and the drag hint
// appear once the tap-to-play screen is tapped, and the drag after it completes the first step.
TEST_F(FarmStart, TheFirstTutorialStepWaitsForADragAfterTheTapThatStartsTheLevel) {
    test_support::TempFolder folder;  // a new player: no save of an earlier run
    eng::set_persistent_data_path(folder.path());
    eng::prefs::delete_all();
    db.build_scene("Farm");
    h.step(2);
    std::vector<Tarnwick::Tutorials::Tutorial*> tutorials;
    db.all_of_type(tutorials);
    std::erase_if(tutorials, [](const auto* t) { return t->name() != "FarmTutorial"; });  // not the demo's
    ASSERT_EQ(tutorials.size(), 1u);
    Tarnwick::Tutorials::Tutorial* tutorial = tutorials.front();
    ASSERT_EQ(tutorial->Index(), 0);
    auto* onTap = h.world().find_first<Tarnwick::Woldkeep::StartLevelOnTap>();
    ASSERT_NE(onTap, nullptr);
    ASSERT_EQ(onTap->showOnTap.size(), 3u);
    eng::SceneObject& stick = *onTap->showOnTap[1];
    eng::SceneObject& hint = *onTap->showOnTap[2];
    EXPECT_EQ(stick.name(), "Stick");
    EXPECT_EQ(hint.name(), "DragHint");
    EXPECT_FALSE(stick.active_in_hierarchy());
    EXPECT_FALSE(hint.active_in_hierarchy());  // not under the tap-to-play screen

    Tap({270, 480});
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(stick.active_in_hierarchy());
    EXPECT_TRUE(hint.active_in_hierarchy());
    EXPECT_EQ(tutorial->Index(), 0);  // the tap did not count as the drag

    h.touch_down({150, 300});
    h.step();
    for (int i = 1; i <= 5; ++i) {
        h.touch_move({150.0f + 8.0f * i, 300.0f});
        h.step();
    }
    h.touch_up();
    h.step(2);
    EXPECT_EQ(tutorial->Index(), 1);
    EXPECT_FALSE(hint.active_self());
}

TEST_F(FarmStart, TappingASheepMakesItHopAndATapOnTheGroundTapsNone) {
    db.build_scene("Farm");
    h.step(2);
    std::vector<Tarnwick::Woldkeep::Sheep*> tapped;
    Tarnwick::Woldkeep::SheepTap::OnSheepTapped.add(
        [&](Tarnwick::Woldkeep::Sheep* s) { tapped.push_back(s); });
    const eng::render::Camera* camera = eng::render::Camera::main();
    ASSERT_NE(camera, nullptr);
    Tap(glm::vec2(camera->world_to_screen_point(Herder() + glm::vec3(1.5f, 0, 1.5f))));
    EXPECT_TRUE(tapped.empty());

    // A sheep in view (the field is at the top of the screen), clear of the corners' HUD.
    Tarnwick::Woldkeep::Sheep* sheep = nullptr;
    const glm::vec2 screen = eng::input::screen().size();
    std::vector<Tarnwick::Woldkeep::Sheep*> flock;
    h.world().find_all(flock);
    for (auto* s : flock) {
        const glm::vec3 p = camera->world_to_screen_point(s->transform().position());
        if (p.z > 0 && p.x > screen.x * 0.2f && p.x < screen.x * 0.8f && p.y < screen.y * 0.9f) sheep = s;
    }
    ASSERT_NE(sheep, nullptr);
    eng::Transform& fleece = sheep->transform().child(0);
    const float rest = fleece.local_position().y;
    h.touch_down(
        glm::vec2(camera->world_to_screen_point(sheep->transform().position() + glm::vec3(0, 0.45f, 0))));
    h.step();
    h.touch_up();
    h.step(4);
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_EQ(tapped[0], sheep);
    EXPECT_GT(fleece.local_position().y, rest + 0.1f);  // in the air
    h.run_seconds(1);
    EXPECT_FLOAT_EQ(fleece.local_position().y, rest);  // and back on its feet
}

}  // namespace
