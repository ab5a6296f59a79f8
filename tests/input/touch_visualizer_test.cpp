/*
 * Checks the markers that show touches and the pointer on screen. Constructing a Visualizer sets
 * the static switch, builds a scene whose canvas carries the component and steps it, after which
 * the tests move a simulated touch, mouse or key and step again to see the markers react.
 */
#include "input/touch_visualizer.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/input/devices.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/testing/harness.h"
#include "engine/ui/rect_transform.h"

namespace {

using Tarnwick::ForgewellFramework::TouchVisualizer;

struct Visualizer {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    explicit Visualizer(bool on) {
        // The switch is static and is written before the scene is built, so the component starts
        // with the wanted value and not with one left by an earlier test.
        TouchVisualizer::isHand = on;
        db.load_texts({{"s.json", R"({"scene": "S", "objects": [{"id": "v", "name": "V", "components": [
          {"type": "Engine.UI.Canvas"}, {"type": "Engine.UI.RectTransform"},
          {"type": "Tarnwick.ForgewellFramework.TouchVisualizer", "fields": {
            "visualizerCanvas": {"$ref": "v", "component": "Engine.UI.Canvas"}, "ClickSimFrameCount": 3}}]}]})"}});
        db.build_scene("S");
        h.step(2);
    }
    TouchVisualizer& V() { return *h.world().find_first<TouchVisualizer>(); }
};

TEST(TouchVisualizer, AFingerShowsUnderATouchAndStaysAFewFramesAfterIt) {
    Visualizer v(true);
    v.h.touch_down({100, 200});
    v.h.step();
    ASSERT_EQ(v.V()._fingers.size(), 1u);
    eng::SceneObject& finger = *v.V()._fingers[0];
    EXPECT_TRUE(finger.active_self());
    EXPECT_EQ(finger.get_component<eng::ui::RectTransform>()->anchored_position, glm::vec2(100, 200));
    v.h.touch_up();
    v.h.step(2);
    EXPECT_TRUE(finger.active_self());  // a quick tap is still seen
    // Five steps after the release the finger is hidden, while at two it was still shown; the
    // scene sets ClickSimFrameCount to 3. The object is deactivated and not destroyed, so the
    // reference can still be read.
    v.h.step(3);
    EXPECT_FALSE(finger.active_self());
}

TEST(TouchVisualizer, TheHandFollowsThePointerOnlyWhileShiftIsHeld) {
    Visualizer v(true);
    eng::input::mouse().move_to({300, 400});
    v.h.step();
    eng::SceneObject& hand = *v.V()._hand;
    EXPECT_EQ(hand.get_component<eng::ui::RectTransform>()->anchored_position, glm::vec2(0, 0));
    eng::input::keyboard().press(eng::input::Key::left_shift);
    v.h.step();
    // No step follows the release, so the checks below see the position set while the key was
    // down.
    eng::input::keyboard().release(eng::input::Key::left_shift);
    EXPECT_EQ(hand.get_component<eng::ui::RectTransform>()->anchored_position, glm::vec2(300, 400));
    EXPECT_TRUE(v.h.log().contains("SHIFT correctedPos = "));
}

TEST(TouchVisualizer, StaysPassiveUnlessSwitchedOn) {
    Visualizer v(false);
    v.h.touch_down({100, 200});
    v.h.step();
    EXPECT_TRUE(v.V()._fingers.empty());
    EXPECT_FALSE(v.V()._hand);
}

}  // namespace
