// The demo scene's level flow (template levels, keys, the win screen's button) and its stick.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/input/devices.h"
#include "engine/input/input_step.h"
#include "engine/input/keyboard.h"
#include "engine/input/screen.h"
#include "engine/platform/prefs.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_feed.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "input/joystick_widgets.h"
#include "levels/level_counter.h"

namespace {

using eng::input::Key;

// Builds the demo scene with empty preferences, so the level flow starts at its first level, and
// drives it through the engine's own input devices. Preferences are cleared before the scene is
// built, as a stored level number would otherwise choose another template.
struct DemoLevels : ::testing::Test {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};

    void SetUp() override {
        eng::prefs::delete_all();
        h.world().system<eng::input::InputStep>();
        db.load_folder(WK_CONTENT_DIR);
        db.install_scene_loader();
        db.build_scene("Demo");
        h.step(3);
    }
    // Down and up each get a frame of their own, so the game sees the key held once and then
    // released before the next press.
    void Press(Key k) {
        eng::input::keyboard().press(k);
        h.step();
        eng::input::keyboard().release(k);
        h.step();
    }
    eng::SceneObject* Find(const std::string& name) { return h.world().find_by_name(name); }
};

TEST_F(DemoLevels, WinningAndTheNextLevelButtonBringTheNextTemplateLevel) {
    ASSERT_NE(Find("Level 1 Flags(Clone)"), nullptr);
    Press(Key::v);
    Press(Key::b);
    h.run_seconds(1.5);
    eng::SceneObject* won = Find("Level won!");
    ASSERT_NE(won, nullptr);
    eng::SceneObject& card = won->transform().child(0).scene_object();
    EXPECT_TRUE(card.active_self());
    card.get_component_in_children<eng::ui::Button>()->click();  // "Next level": the scene reloads
    // The reload takes effect during these frames. won and card belong to the old scene, so
    // everything below is looked up afresh.
    h.step(4);
    // The counter starts from 0 while the names and the label start from 1: number 1 is "Level 2".
    EXPECT_EQ(Tarnwick::Levels::LevelCounter::Number(), 1);
    EXPECT_NE(Find("Level 2 Flags(Clone)"), nullptr);
    EXPECT_EQ(Find("Level 1 Flags(Clone)"), nullptr);
    EXPECT_EQ(Find("Level Indicator")->get_component_in_children<eng::ui::TextLabel>(true)->text, "Level 2");
    // The farm's level keys are the same: the app gives the demo a data folder of its own.
    EXPECT_TRUE(eng::prefs::has_key("Tarnwick.Levels.LevelNumber"));
}

TEST_F(DemoLevels, ADragInTheStickAreaShowsTheStickAndSteersThePuck) {
    eng::SceneObject* puck = Find("Puck");
    ASSERT_NE(puck, nullptr);
    const glm::vec3 before = puck->transform().position();
    const glm::vec2 screen = eng::input::screen().size();
    const glm::vec2 at{screen.x * 0.65f, screen.y * 0.57f};
    eng::ui::PointerFeed feed;
    feed.down(1, at);
    h.step();
    for (int i = 1; i <= 10; ++i) {
        // Each position is measured from the starting point, not from the last move, so the tenth
        // lies 120 pixels to the right, where the finger is later lifted.
        feed.move(1, at + glm::vec2(12.0f * i, 0));
        h.step();
    }
    const auto* stick = Find("Stick Area")->get_component<Tarnwick::Inputs::VariableJoystick>();
    EXPECT_TRUE(stick->background->scene_object().active_self());
    EXPECT_GT(stick->Direction().x, 0.5f);
    // The finger rests here without new moves; the held stick has to keep steering.
    h.run_seconds(0.5);
    feed.up(1, at + glm::vec2(120, 0));
    h.step();
    EXPECT_GT(puck->transform().position().x - before.x, 0.5f);
    EXPECT_FALSE(stick->background->scene_object().active_self());
}

}  // namespace
