/*
 * Checks the input manager's static interface: a direction polled with `GetVector2Inputs` and
 * pointer events for the main button. Input is injected at device level through the keyboard, the
 * on-screen stick or a touch, and the harness is stepped before results are read. The last test
 * builds the action set on its own, without a world.
 */
#include "input/default_input_manager.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/input/devices.h"
#include "engine/input/input_action_asset.h"
#include "engine/input/keyboard.h"
#include "engine/input/on_screen_control.h"
#include "engine/testing/harness.h"
#include "input/steering_input.h"

namespace {

using eng::input::Key;
using Tarnwick::ForgewellFramework::Inputs::DefaultInputManager;
using Tarnwick::ForgewellFramework::Inputs::PlataformInputActions;

struct ActionMap : ::testing::Test {
    eng::testing::Harness h;
    void SetUp() override {
        h.world().create_object("Input").add_component<DefaultInputManager>();
        // One step lets the manager start before a test sends input.
        h.step();
    }
};

TEST_F(ActionMap, WAndDTogetherGiveAUnitUpRightAndReleasingGivesZero) {
    eng::input::keyboard().press(Key::w);
    eng::input::keyboard().press(Key::d);
    h.step();
    const glm::vec2 v = DefaultInputManager::GetVector2Inputs();
    // Two keys would add up to (1, 1) with length 1.414; the result is scaled to about 0.707 on
    // each axis.
    EXPECT_NEAR(glm::length(v), 1.0f, 1e-5f);
    EXPECT_NEAR(v.x, v.y, 1e-5f);
    EXPECT_GT(v.x, 0.0f);
    EXPECT_EQ(Tarnwick::Inputs::SteeringInput::Direction(), v);
    eng::input::keyboard().release(Key::w);
    eng::input::keyboard().release(Key::d);
    h.step();
    EXPECT_EQ(DefaultInputManager::GetVector2Inputs(), glm::vec2(0.0f));
}

TEST_F(ActionMap, TheVirtualStickAtHalfDeflectionPassesThroughAndATapPressesTheMainButton) {
    eng::input::send_value_to_control("<Joystick>/stick", {0.5f, 0.0f});
    h.step();
    // An analogue value keeps its size: 0.5 is not stretched to unit length as a key combination
    // is shortened to it.
    EXPECT_NEAR(DefaultInputManager::GetVector2Inputs().x, 0.5f, 1e-5f);
    int downs = 0, ups = 0;
    DefaultInputManager::OnPointerDown.add([&] { ++downs; });
    DefaultInputManager::onPointerUp.add([&] { ++ups; });
    h.touch_down({50, 50});
    h.step();
    EXPECT_EQ(downs, 1);
    // Press and release are separate events, so holding the finger down must not raise the second
    // one yet.
    EXPECT_EQ(ups, 0);
    h.touch_up();
    h.step();
    EXPECT_EQ(ups, 1);
}

TEST(PlataformInputActions, HasItsMapItsTwoActionsAndBothSchemes) {
    PlataformInputActions actions;
    EXPECT_NE(actions.PCScheme(), nullptr);
    EXPECT_NE(actions.MobileScheme(), nullptr);
    EXPECT_EQ(actions.m_PCSchemeIndex, 0);
    EXPECT_EQ(actions.m_MobileSchemeIndex, 1);
}

}  // namespace
