/*
 * Builds small scenes from JSON text and plays them through the test harness to check the timing
 * and side effects of four UI panels. Each test joins the component under test to a shared set of
 * three children, fetches the component from the built panel, then alternates calls with steps of
 * simulated time. Whether a panel is up is read from the active flags of its children, so a test
 * has to step the world before it looks.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/testing/harness.h"
#include "engine/ui/text_label.h"
#include "input/touch_handler_2d.h"
#include "levels/screens.h"

namespace {

using namespace Tarnwick::ForgewellFramework;

struct Screens : ::testing::Test {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};

    eng::SceneObject& Build(const std::string& panel) {
        // The text must name its object "Panel", because the lookup below is dereferenced as it
        // stands.
        db.load_texts({{"s.json", R"({"scene": "S", "objects": [)" + panel + "]}"}});
        db.build_scene("S");
        return *h.world().find_by_name("Panel");
    }
    // One inactive child is enough for false, so a false result does not mean that all of them are
    // down. A panel without children counts as active.
    static bool ChildrenActive(eng::SceneObject& panel) {
        for (eng::Transform* c : panel.transform().children())
            if (!c->scene_object().active_self()) return false;
        return true;
    }
};

// A bare member, not a whole object: the caller opens the panel, ends its component list with a
// comma and adds the closing brace. The id "label" is there for fields that refer to the text.
const char* kChildren = R"("children": [{"name": "A"}, {"name": "B"}, {"id": "label", "name": "C",
  "components": [{"type": "Engine.UI.RectTransform"}, {"type": "Engine.UI.TextLabel"}]}])";

TEST_F(Screens, AShowDelayedOneSecondBringsEveryChildUpTogether) {
    eng::SceneObject& panel = Build(std::string(R"({"name": "Panel", "components": [
      {"type": "Tarnwick.ForgewellFramework.WinScreen", "fields": {"delayShow": 1}}], )") +
                                    kChildren + "}");
    auto* screen = panel.get_component<WinScreen>();
    screen->Hide();
    h.step();
    ASSERT_FALSE(ChildrenActive(panel));
    screen->Show();
    // With a delay of 1, 0.9 seconds after Show is still too early; the next 0.2 bring the total
    // to 1.1.
    h.run_seconds(0.9);
    EXPECT_FALSE(ChildrenActive(panel));
    h.run_seconds(0.2);
    EXPECT_TRUE(ChildrenActive(panel));
}

TEST_F(Screens, TapToPlayTakesTheFirstTapOnlyAndIgnoresTapsWhileHidden) {
    eng::SceneObject& panel = Build(std::string(R"({"name": "Panel", "components": [
      {"type": "Tarnwick.ForgewellFramework.TapToPlay"}], )") +
                                    kChildren + "}");
    auto* screen = panel.get_component<TapToPlay>();
    int tapped = 0;
    TapToPlay::OnTapped.add([&] { ++tapped; });
    h.step();
    EXPECT_TRUE(screen->waitingForTap);
    // Two taps with no step between them: the first must end the waiting at once for the second to
    // go uncounted.
    Tarnwick::Inputs::TouchHandler2D::OnTapped.raise();
    Tarnwick::Inputs::TouchHandler2D::OnTapped.raise();
    h.step();
    EXPECT_EQ(tapped, 1);
    EXPECT_FALSE(ChildrenActive(panel));
    screen->Show();
    h.step();
    Tarnwick::Inputs::TouchHandler2D::OnTapped.raise();
    EXPECT_EQ(tapped, 2);
}

TEST_F(Screens, TheLevelIndicatorShowsTheFirstLevelAsOne) {
    eng::SceneObject& panel = Build(std::string(R"({"name": "Panel", "components": [
      {"type": "Tarnwick.ForgewellFramework.LevelIndicator",
       "fields": {"textLevel": {"$ref": "label", "component": "Engine.UI.TextLabel"}}}], )") +
                                    kChildren + "}");
    h.step(2);
    EXPECT_EQ(panel.get_component<LevelIndicator>()->textLevel->text, "Level 1");
    EXPECT_TRUE(ChildrenActive(panel));
}

TEST_F(Screens, TheTutorialPanelFiresTheTriggerNamedAfterItsGestureWhenShown) {
    // Two triggers are declared so that firing the wrong one would be noticed, and Idle has no
    // transition that could use up a trigger once set.
    db.load_texts(
        {{"c.json",
          R"({"id": "hand-controller", "type": "AnimatorController", "name": "Hand", "fields": {"controller": {
        "parameters": [{"name": "Tap", "type": "trigger"}, {"name": "SwipeVertical", "type": "trigger"}],
        "defaultState": "Idle", "states": [{"name": "Idle", "clip": {"length": 1, "loop": true}}]}}})"}});
    eng::SceneObject& panel = Build(std::string(R"({"name": "Panel", "components": [
      {"type": "Animator", "fields": {"controller": {"$asset": "hand-controller"}}},
      {"type": "Tarnwick.ForgewellFramework.TutorialPanel", "fields": {"tutorialType": "SwipeVertical"}}], )") +
                                    kChildren + "}");
    auto* screen = panel.get_component<TutorialPanel>();
    auto* animator = panel.get_component<eng::anim::Animator>();
    screen->Hide();
    h.step();
    EXPECT_FALSE(screen->IsEnableTutorial);
    screen->Show();
    // Read without a step in between: Show sets the flag and the trigger at once, while the
    // children are checked after a step.
    EXPECT_TRUE(screen->IsEnableTutorial);
    EXPECT_TRUE(animator->is_trigger_set("SwipeVertical"));
    EXPECT_FALSE(animator->is_trigger_set("Tap"));
    h.step();
    EXPECT_TRUE(ChildrenActive(panel));
}

}  // namespace
