/*
 * Tests walking from the finger to the body: a scripted drag moves the joystick, the player's
 * brain passes the input on, and the movement component sets the body's velocity and turns the
 * character. Some tests call `Move` directly to check a single velocity without stepping. The drag
 * leaves the finger down, so the input lasts until it is lifted.
 */
#include "characters/character_movement.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "characters/character_control.h"
#include "characters/character_scene.h"
#include "characters/character_variation.h"
#include "engine/physics/body.h"

namespace {

namespace fw = Tarnwick::ForgewellFramework;
using test_support::CharacterScene;

// The pointers stay null until `BuildHerder` has run, so each test calls it first.
struct HerderTest : CharacterScene {
    fw::CharacterControl* herder = nullptr;
    fw::CharacterMovement* movement = nullptr;
    eng::Body* body = nullptr;

    void BuildHerder(const std::string& more = "") {
        Build(test_support::HerderObject() + (more.empty() ? "" : ", " + more));
        herder = &Control("Herder");
        // Not part of the authored herder; the player's brain adds it during set-up.
        movement = herder->get_component<fw::CharacterMovement>();
        body = herder->get_component<eng::Body>();
        ASSERT_NE(movement, nullptr);
    }
    glm::vec3 Position() const { return herder->transform().position(); }
    // A scripted drag of 0.2 of the longer side along `dir`, the finger staying down: well past
    // full deflection (0.05) even one callback behind the finger.
    void DragFully(glm::vec2 dir) { h.drag({540, 960}, glm::vec2(540, 960) + dir * (0.2f * 1920.0f), 4); }
};

TEST_F(HerderTest, ADragWalksTheHerderAtTheSpeedOfHisLevel) {
    BuildHerder();
    const struct {
        int level;
        float speed;
    } cases[] = {{0, 4.0f}, {1, 6.0f}, {2, 9.0f}};
    for (const auto& c : cases) {
        herder->Data()->movementSpeedUpgrade.SetCurrentLevel(herder, c.level);
        EXPECT_EQ(movement->GetSpeed(), c.speed);
        DragFully({1, 0});
        // Measured after the drag, when he already walks at full speed, so one second covers
        // exactly the speed in units.
        const glm::vec3 start = Position();
        h.run_seconds(1.0);
        const glm::vec3 moved = Position() - start;
        EXPECT_NEAR(moved.x, c.speed, 1e-3f) << "level " << c.level;
        EXPECT_NEAR(moved.z, 0.0f, 1e-4f);
        EXPECT_NEAR(moved.y, 0.0f, 1e-6f);
        EXPECT_NEAR(herder->transform().forward().x, 1.0f, 1e-5f);
        h.touch_up();
        h.step();
        h.step();  // the step after the lift stops him
        const glm::vec3 stopped = Position();
        h.step(5);
        EXPECT_EQ(Position(), stopped) << "level " << c.level;
    }
}

TEST_F(HerderTest, AnUpwardDragWalksAlongPlusZ) {
    BuildHerder();
    DragFully({0, 1});
    const glm::vec3 start = Position();
    h.run_seconds(0.5);
    // Half a second at the level 0 speed of 4.
    EXPECT_NEAR(Position().z - start.z, 2.0f, 1e-3f);
    EXPECT_NEAR(herder->transform().forward().z, 1.0f, 1e-5f);
}

TEST_F(HerderTest, PartialInputWalksProportionallyAndZeroKeepsTheVerticalVelocity) {
    BuildHerder();
    herder->Data()->movementSpeedUpgrade.SetCurrentLevel(herder, 1);  // speed 6
    movement->Move({0.5f, 0.0f});
    // Half input at speed 6 gives 3, set immediately and without a step.
    EXPECT_EQ(body->velocity(), glm::vec3(3.0f, 0.0f, 0.0f));
    EXPECT_NEAR(herder->transform().forward().x, 1.0f, 1e-6f);
    // A falling velocity is planted to show that zero input clears x and z but leaves y to
    // physics.
    body->set_velocity({3.0f, -2.0f, 1.0f});
    movement->Move({0.0f, 0.0f});
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f, -2.0f, 0.0f));
    EXPECT_NEAR(herder->transform().forward().x, 1.0f, 1e-6f);  // keeps facing his last movement
    // Its squared length is 1e-12, so it counts as no input. Otherwise this tiny value would still
    // set a velocity and turn him.
    movement->Move({0.0f, 1e-6f});  // below the 1e-10 squared length
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f, -2.0f, 0.0f));
}

TEST_F(HerderTest, ForbiddenMovementStopsHimEvenWithFullInput) {
    BuildHerder();
    movement->SetCanMove(false);
    DragFully({1, 0});
    const glm::vec3 start = Position();
    h.run_seconds(0.5);
    EXPECT_EQ(Position(), start);
    movement->SetCanMove(true);
    h.run_seconds(0.5);
    // The finger is still down, so he walks as soon as movement is allowed, without a new drag:
    // 0.5 s × 4 gives 2.
    EXPECT_NEAR(Position().x - start.x, 2.0f, 1e-3f);
}

TEST_F(HerderTest, ATurnedOffRotationKeepsHisFacing) {
    BuildHerder();
    movement->ChangeRotation = false;
    DragFully({1, 0});
    h.run_seconds(0.2);
    EXPECT_NEAR(herder->transform().forward().z, 1.0f, 1e-6f);
}

TEST_F(HerderTest, HeCannotWalkThroughAFence) {
    BuildHerder(R"({"name": "Fence", "position": [3, 1, 0], "components": [
                     {"type": "BoxCollider", "fields": {"size": [1, 3, 10]}}]})");
    DragFully({1, 0});
    // Unhindered, he would cover 8 units in this time, well past the fence.
    h.run_seconds(2.0);
    // The capsule (radius 0.4) stops at the fence's face at x = 2.5.
    EXPECT_NEAR(Position().x, 2.1f, 1e-3f);
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-4f);
}

TEST_F(CharacterScene, WithoutAJoystickTheHerderStands) {
    // Set up by hand, because `Build` always places a joystick in the scene.
    test_support::LoadGameInput(db);
    auto files = test_support::CharacterAssets();
    files.emplace_back("farm.json", R"({"scene": "Farm", "objects": [{"name": "Loader", "components": [
        {"type": "Tarnwick.Utils.SingletonSOLoader", "fields": {"singletonSOTable": {"$asset": "table"}}}]}, )" +
                                        test_support::HerderObject() + "]}");
    db.load_texts(files);
    db.build_scene("Farm");
    auto& herder = Control("Herder");
    // Starting in motion makes the check meaningful: the velocity must be brought to zero, not
    // merely stay there.
    herder.get_component<eng::Body>()->set_velocity({1, 0, 0});
    h.touch_down({540, 960});
    h.step(5);
    EXPECT_EQ(herder.get_component<eng::Body>()->velocity(), glm::vec3(0.0f));
}

}  // namespace
