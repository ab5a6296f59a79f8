/*
 * Drives a sheep through its states: a placeholder at first, then wandering, fleeing from a
 * herder, standing in a queue, and a free state in which the agent no longer controls it. Herders
 * are moved by setting their positions, and stepping the world lets the sheep notice them and
 * change state. Sheep begin to wander a moment after their first frame, which is why several tests
 * run 0.2 s before they act. The flee calculation is checked through a table of cases, each in a
 * scene of its own.
 */
#include "game/sheep.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "game/sheep_manager.h"
#include "herding_scene.h"

namespace herding_test {
namespace {

using Tarnwick::Woldkeep::SheepManager;

struct SheepTest : HerdingScene, ::testing::Test {
    // Steps frames until the sheep flees (at most `frames`).
    bool StepUntilFleeing(Sheep& sheep, int frames = 60) {
        // The state is tested before each step, so a sheep that already flees costs no frame.
        // Reading it again afterwards tells success from running out of frames.
        for (int i = 0; i < frames && !sheep.IsFleeingState(); ++i) h.step();
        return sheep.IsFleeingState();
    }
};

TEST_F(SheepTest, HerderWalkingUp_MakesTheSheepFleeBentTowardsTheTarget) {
    Ground();
    eng::SceneObject& target = Point("Target", {0, 0, 20});
    eng::SceneObject& managerObject = h.world().create_object("Manager");
    managerObject.set_active(false);
    // Set while the object is inactive, so the target is in place before the manager starts and
    // hands it to sheep that register.
    managerObject.add_component<SheepManager>().sheepTarget = &target;
    managerObject.set_active(true);
    Sheep& sheep = AddSheep("Sheep", {0, 0, 0});
    Woldkeep& herder = AddHerder("Herder", {-15, 0, 0});

    h.step();
    EXPECT_FALSE(sheep.IsFleeingState()) << "placeholder first";
    h.run_seconds(0.2);
    EXPECT_EQ(sheep.target.get(), &target) << "the manager gives its target on registration";
    EXPECT_EQ(sheep.currentState, sheep.wanderingState.get());

    const glm::vec3 start = sheep.transform().position();
    // At 0.1 a frame the way from x -15 to -2 takes about 130 steps, inside the limit of 200.
    for (int i = 0; i < 200 && herder.transform().position().x < -2.0f; ++i) {
        herder.transform().set_position(herder.transform().position() + glm::vec3(0.1f, 0, 0));
        h.step();
        // Measured against the sheep's current position, because it wanders while the herder
        // approaches.
        if (glm::distance(herder.transform().position(), sheep.transform().position()) > 3.5f) {
            ASSERT_FALSE(sheep.IsFleeingState()) << "fled before the herder was near, step " << i;
        }
    }
    // Allows a few frames for the herder's arrival to be noticed and the state to change.
    ASSERT_TRUE(StepUntilFleeing(sheep, 5));
    for (int i = 0; i < 90; ++i) {  // the herder keeps following
        const glm::vec3 towards = sheep.transform().position() - herder.transform().position();
        // Keeps the herder from running into the sheep, and keeps a zero-length vector out of
        // normalize.
        if (glm::length(towards) > 1.5f)
            herder.transform().set_position(herder.transform().position() + glm::normalize(towards) * 0.08f);
        h.step();
    }
    const glm::vec3 moved = sheep.transform().position() - start;
    EXPECT_GT(moved.x, 0.5f) << "away from the herder";
    EXPECT_GT(moved.z, 0.5f) << "bent towards the target";
}

// The first flee step, taken from the sheep standing at the origin with the target at +Z and the
// herder on the -X side: speed and step follow the distance, the direction the weight.
TEST(SheepFleeStep, SpeedStepAndDirectionFollowDistanceWeightAndHerdingPower) {
    struct Case {
        const char* what;
        float distance, weight, power;
        float speed, step;
        glm::vec2 direction;  // (x, z), before scaling by step and power
    };
    // Speed runs from 0.1 to 4.0, and half way is (0.1 + 4.0) / 2 = 2.05. In these rows the step
    // equals the speed but is at least 1. With weight w the direction is (1 - w, w), not
    // normalised.
    const Case cases[] = {
        {"far: least speed, least step", 8, 0.5f, 1, 0.1f, 1.0f, {0.5f, 0.5f}},
        {"close: full speed", 1, 0.5f, 1, 4.0f, 4.0f, {0.5f, 0.5f}},
        {"half way", 4, 0.5f, 1, 2.05f, 2.05f, {0.5f, 0.5f}},
        {"weight 0: straight away", 1, 0.0f, 1, 4.0f, 4.0f, {1, 0}},
        {"weight 1: straight to the target", 1, 1.0f, 1, 4.0f, 4.0f, {0, 1}},
        {"herding power 2 doubles the step, not the speed", 1, 0.5f, 2, 4.0f, 4.0f, {0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HerdingScene scene;
        scene.Ground();
        SheepSettings settings;
        // Wide enough for the herder in the farthest case, at distance 8, to be noticed.
        settings.awarenessRadius = 10;
        settings.weightForDirection = c.weight;
        settings.minMaxWanderingTime = {5, 5};  // no wandering trip before fleeing
        Sheep& sheep = scene.AddSheep("Sheep", {0, 0, 0}, settings);
        sheep.SetTarget(&scene.Point("Target", {0, 0, 10}));
        scene.AddHerder("Herder", {-c.distance, 0, 0}, c.power);
        std::optional<glm::vec3> destination;
        for (int i = 0; i < 30 && !destination; ++i) {
            scene.h.step();
            // Takes the first flee destination and then stops, since later ones would start from a
            // sheep that has left the origin. A path is required so that the destination read is
            // one the agent was given.
            if (sheep.IsFleeingState() && sheep.agent->has_path()) destination = sheep.agent->destination();
        }
        ASSERT_TRUE(destination);
        EXPECT_NEAR(sheep.agent->speed(), c.speed, 1e-4f);
        // For power 2 this gives (0.5, 0.5) * 4 * 2 = (4, 4); for the far case (0.5, 0.5) * 1 * 1
        // = (0.5, 0.5). The y of this 2D vector is compared with world z.
        const glm::vec2 expected = c.direction * c.step * c.power;
        EXPECT_NEAR(destination->x, expected.x, 0.05f);
        EXPECT_NEAR(destination->z, expected.y, 0.05f);
    }
}

// The sheep remembers a single herder, and any herder's exit clears that reference, even when a
// different one is remembered.
TEST_F(SheepTest, ExitOfEitherOfTwoHerders_ClearsTheMemoryAndTheSheepWanders) {
    Ground();
    Sheep& sheep = AddSheep("Sheep", {0, 0, 0});
    Woldkeep& first = AddHerder("First", {-20, 0, 0});
    AddHerder("Second", {20, 0, 0});
    Woldkeep& second = *h.world().find_by_name("Second")->get_component<Woldkeep>();
    h.run_seconds(0.2);
    first.transform().set_position(sheep.transform().position() + glm::vec3(-2, 0, 0));
    h.step();
    second.transform().set_position(sheep.transform().position() + glm::vec3(2, 0, 0));
    ASSERT_TRUE(StepUntilFleeing(sheep, 3));
    EXPECT_EQ(sheep.woldkeep.get(), &second) << "the latest to enter is remembered";

    first.transform().set_position({-20, 0, 0});
    h.step();
    EXPECT_FALSE(sheep.woldkeep);
    // The exit clears the reference in one frame; the change of state shows after the next, so a
    // second step is needed.
    h.step();
    EXPECT_EQ(sheep.currentState, sheep.wanderingState.get()) << "back to wandering while Second is still inside";
}

TEST_F(SheepTest, FleeingWithTheAgentDisabled_NeitherMovesNorRecomputesButStillStopsFleeing) {
    Ground();
    Sheep& sheep = AddSheep("Sheep", {0, 0, 0});
    Woldkeep& herder = AddHerder("Herder", {-1.5f, 0, 0});
    // The agent has to be switched off while the sheep is already fleeing, so the flight is
    // awaited first.
    ASSERT_TRUE(StepUntilFleeing(sheep));
    h.step(2);
    sheep.agent->set_enabled(false);
    sheep.agent->set_speed(1.25f);  // a recomputation would overwrite it
    const glm::vec3 at = sheep.transform().position();
    h.step(10);
    EXPECT_EQ(sheep.transform().position(), at);
    EXPECT_EQ(sheep.agent->speed(), 1.25f);
    EXPECT_TRUE(sheep.IsFleeingState());

    herder.transform().set_position({-30, 0, 0});
    // One frame for the exit to register and one for the state to react to it.
    h.step(2);
    EXPECT_EQ(sheep.currentState, sheep.wanderingState.get());
}

TEST_F(SheepTest, QueuedSheepIgnoresTheHerderAndTheFreeStateLetsGoOfTheAgent) {
    Ground();
    Sheep& sheep = AddSheep("Sheep", {0, 0, 0});
    h.run_seconds(0.2);
    EXPECT_EQ(sheep.agent->speed(), sheep.wanderingMoveSpeed);
    sheep.EnterQueue();
    EXPECT_EQ(sheep.agent->speed(), 0.0f);
    AddHerder("Herder", {-1.5f, 0, 0});
    h.step(10);
    EXPECT_TRUE(sheep.IsQueueState());

    // Order of the speeds: wandering sets its own and puts 4 back when left, the queue state
    // stores that 4 and sets 0, and leaving the queue restores 4. Had wandering not cleaned up
    // first, the queue would have stored the wandering speed.
    sheep.EnterNavMeshFreeState();
    EXPECT_FALSE(sheep.agent->enabled());
    EXPECT_EQ(sheep.agent->speed(), 4.0f) << "leaving the queue restores the speed it found (wandering had restored its own)";
    sheep.transform().set_position({6, 0, 6});  // placed by someone else
    // An agent still in control could pull the sheep back; exact equality shows that nothing else
    // writes its position.
    h.step(5);
    EXPECT_EQ(sheep.transform().position(), glm::vec3(6, 0, 6));

    sheep.ExitNavMeshFreeState();
    EXPECT_TRUE(sheep.agent->enabled());
    EXPECT_EQ(sheep.currentState, sheep.wanderingState.get());
}

TEST_F(SheepTest, WanderingStarts0point1SecondsAfterTheFirstFrameWhateverWasSetMeanwhile) {
    Ground();
    Sheep& sheep = AddSheep("Sheep", {0, 0, 0});
    h.step();  // first frame: the delayed start is scheduled
    sheep.EnterQueue();
    EXPECT_TRUE(sheep.IsQueueState());
    h.run_seconds(0.05);
    EXPECT_TRUE(sheep.IsQueueState());
    // About 0.15 s after the first frame the delayed start has fired and replaced the queue state.
    // A state set on a new sheep before then does not last.
    h.run_seconds(0.1);
    EXPECT_EQ(sheep.currentState, sheep.wanderingState.get());
}

}  // namespace
}  // namespace herding_test
