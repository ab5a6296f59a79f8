/*
 * Steps a small scene built from JSON text and watches a helper shuttle white wool between
 * traders, reading its brain's state, target and timer along the way. The brain alternates between
 * Collecting and Delivering: a full load switches it at once, a partial load only after a wait.
 * The fixture reaches the brain through the placed or spawned character, so a scene has to be
 * built first, and a step lasts 0.02 s. The last test leaves cargo aside and checks the speed and
 * stopping of a plain follower.
 */
#include "characters/cargo_mover_brain.h"

#include <gtest/gtest.h>

#include <string>

#include "characters/character_control.h"
#include "characters/character_variation.h"
#include "characters/helper_spawner.h"
#include "characters/npc_scene.h"
#include "economy/currency.h"
#include "engine/core/world.h"
#include "engine/nav/path_agent.h"
#include "resources/resource_holder.h"
#include "resources/resource_trader.h"
#include "resources/target_holder.h"

namespace {

using Tarnwick::Bank::Currency;
using Tarnwick::ForgewellFramework::CargoMoverBrain;
using Tarnwick::ForgewellFramework::CargoMoverState;
using Tarnwick::ForgewellFramework::CharacterControl;
using Tarnwick::ForgewellFramework::CharacterVariation;
using Tarnwick::ForgewellFramework::HelperSpawner;
using Tarnwick::ForgewellFramework::ResourceHolder;
using Tarnwick::ForgewellFramework::TargetHolder;

// A JSON array with one asset reference, spliced in wherever a list of wanted resources is
// expected.
const char* kWhite = R"([{"$asset": "white"}])";

// The stack gives white wool, the shop takes it.
std::string Stack(int units) {
    return test_support::NpcTrader("stack", "[-8, 0, 0]",
                                   R"("maxCapacity": )" + test_support::NpcPack("white", 20) +
                                       R"(, "wantedResourcesToGive": )" + kWhite + R"(, "currentResources": )" +
                                       test_support::NpcPack("white", units));
}
// Authors no current resources, so the shop's count starts at 0 and equals what has been
// delivered.
std::string Shop() {
    return test_support::NpcTrader("shop", "[8, 0, 0]", R"("maxCapacity": )" + test_support::NpcPack("white", 20) +
                                                            R"(, "wantedResourcesToReceive": )" + kWhite);
}
// A helper placed in the scene with the cargo variation (it carries 5 white), holding `units`.
std::string Helper(int units, const char* position = "[0, 0, 0]", const char* name = "Carrier") {
    // White is listed both to receive and to give, since the helper has to take it from the stack
    // and hand it on to the shop. Two helpers in one scene need different names, because the tests
    // look them up by name.
    return std::string(R"({"name": ")") + name + R"(", "position": )" + position + R"(, "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8}},
        {"type": "Engine.Nav.PathAgent"},
        {"type": "Tarnwick.ForgewellFramework.TargetHolder"},
        {"type": "Tarnwick.ForgewellFramework.ResourceHolder", "fields": {
           "wantedResourcesToReceive": )" + kWhite + R"(, "wantedResourcesToGive": )" + kWhite +
           R"(, "currentResources": )" + test_support::NpcPack("white", units) + R"(}},
        {"type": "Tarnwick.ForgewellFramework.CharacterControl", "fields": {"variation": {"$asset": "cargo-variation"}}}]})";
}

struct CargoMoverTest : test_support::CharacterScene {
    // The comma after the ground is always written, so `objects` must not be empty.
    void BuildFarm(const std::string& objects) { Build(test_support::NpcGround() + ", " + objects, test_support::NpcAssets()); }
    Currency* White() { return db.get<Currency>("white"); }
    CharacterControl& Carrier() { return Control("Carrier"); }
    // Goes through `Data()` and therefore returns the brain this character runs, not the authored
    // asset. The cast is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    CargoMoverBrain& Brain(CharacterControl& c) {
        auto* brain = dynamic_cast<CargoMoverBrain*>(c.Data()->Brain());
        EXPECT_NE(brain, nullptr);
        return *brain;
    }
    int Units(const char* name) {
        return h.world().find_by_name(name)->get_component<ResourceHolder>()->CurrentResources().GetResourceCount(White());
    }
};

TEST_F(CargoMoverTest, SpawnedHelperCarriesFromTheGivingTraderToTheTakingOne) {
    BuildFarm(test_support::NpcPoint("gate", "[0, 0, 2]") + ", " + Stack(8) + ", " + Shop() + R"(,
        {"name": "Shed", "components": [{"type": "Tarnwick.ForgewellFramework.HelperSpawner", "fields": {
           "initialTargetNPC": {"$ref": "gate"}, "variation": {"$asset": "helpers"}}}]})");
    auto* spawner = h.world().find_first<HelperSpawner>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->maxNPC, 1);
    EXPECT_EQ(spawner->Interval(), 5.0f);
    EXPECT_EQ(spawner->GetVisualUpgrade(), &spawner->Data()->VisualUpgrade);
    // Two steps are 0.04 s, far below the 5 s interval, so the first helper appears without
    // waiting one out.
    h.step(2);
    ASSERT_EQ(spawner->AliveCount(), 1);
    ASSERT_TRUE(spawner->consumers[0].second);
    eng::SceneObject* helper = &spawner->consumers[0].second->scene_object();
    auto* holder = helper->get_component<ResourceHolder>();
    ASSERT_EQ(holder->WantedResourcesToGive().size(), 1u);
    EXPECT_EQ(holder->MaxCapacity().GetResourceCount(White()), 5);
    CargoMoverBrain& brain = Brain(*helper->get_component<CharacterControl>());

    // The first load: 5 from the stack, all of them into the shop.
    bool sawDelivering = false;
    // At most 1500 steps, or 30 s; the loop ends as soon as the shop holds the first full load.
    for (int i = 0; i < 1500 && Units("shop") < 5; ++i) {
        h.step();
        // Latched on every step, because Delivering is a passing state that may be over when the
        // loop ends.
        sawDelivering = sawDelivering || brain.currentState == CargoMoverState::Delivering;
    }
    EXPECT_TRUE(sawDelivering);
    EXPECT_EQ(Units("shop"), 5);
    EXPECT_EQ(Units("stack"), 3);
    // The rest: 3 left; the helper waits with them, goes to deliver, and returns for more.
    for (int i = 0; i < 3000 && Units("shop") < 8; ++i) h.step();
    // The budget of 3000 steps (60 s) is larger since a load of 3 never fills the capacity of 5:
    // the helper first waits for more before it delivers.
    EXPECT_EQ(Units("shop"), 8);
    EXPECT_EQ(Units("stack"), 0);
    EXPECT_EQ(spawner->AliveCount(), 1);  // helpers never leave, and only one was allowed
    // Longer than the 5 s interval, so a second helper would have appeared if the limit of 1 did
    // not hold.
    h.run_seconds(6.0);
    EXPECT_EQ(spawner->AliveCount(), 1);
}

TEST_F(CargoMoverTest, FullHolderSwitchesToDeliveringInTheSameStepAndDropsItsTarget) {
    // No shop is placed, so the target stays empty after the switch instead of being replaced by a
    // taking trader.
    BuildFarm(Stack(8) + ", " + Helper(0));
    h.step(3);
    CargoMoverBrain& brain = Brain(Carrier());
    ASSERT_TRUE(brain.targetTrader);
    EXPECT_EQ(brain.target()->name(), "stack");
    ResourceHolder* holder = Carrier().get_component<ResourceHolder>();
    // The load is put in by hand: five calls reach the capacity of 5 while the helper is still on
    // its way to the stack, 8 units off.
    for (int i = 0; i < 5; ++i) holder->AddResource(White(), false);
    h.step();
    EXPECT_EQ(brain.currentState, CargoMoverState::Delivering);
    EXPECT_EQ(brain.target(), nullptr);
    EXPECT_FALSE(brain.targetTrader);
    // A timer at 0 shows that the full load caused the switch, not the wait for a partial one.
    EXPECT_EQ(brain.timerToChangeState, 0.0f);
}

TEST_F(CargoMoverTest, WaitsWithoutTradersOnlyWhileCarryingAndForTheAuthoredTimes) {
    // With no trader in the scene only the timer can change a state. The two helpers differ in
    // their load, 2 against 0.
    BuildFarm(Helper(2) + ", " + Helper(0, "[5, 0, 5]", "Idle"));
    h.step();
    CargoMoverBrain& loaded = Brain(Carrier());
    CargoMoverBrain& empty = Brain(Control("Idle"));
    // Collecting with a partial load waits just over 3 s; delivering waits just over 6 s more, load kept.
    struct Check {
        // Time since the scene was built, not since the previous check.
        double at;
        CargoMoverState loaded;
    };
    // One step has already run.
    double now = 0.02;
    // The pairs bracket each switch: Collecting ends between 2.9 and 3.1 s, Delivering about 6 s
    // later between 9.0 and 9.2 s, and by 12.4 s a second wait of about 3 s is over, so the cycle
    // repeats.
    for (const Check& c : {Check{2.9, CargoMoverState::Collecting}, Check{3.1, CargoMoverState::Delivering},
                           Check{9.0, CargoMoverState::Delivering}, Check{9.2, CargoMoverState::Collecting},
                           Check{12.4, CargoMoverState::Delivering}}) {
        // Runs only the difference, for example 2.88 s for the first check and 0.2 s for the
        // second.
        h.run_seconds(c.at - now);
        now = c.at;
        SCOPED_TRACE("after " + std::to_string(c.at) + " s");
        EXPECT_EQ(loaded.currentState, c.loaded);
        EXPECT_EQ(Carrier().get_component<ResourceHolder>()->CurrentResources().GetResourceCount(White()), 2);
        EXPECT_EQ(empty.currentState, CargoMoverState::Collecting);  // nothing carried: its timer never runs
        EXPECT_EQ(empty.timerToChangeState, 0.0f);
    }
}

TEST_F(CargoMoverTest, TradingFlagDropsTheTargetEveryStep) {
    BuildFarm(Stack(8) + ", " + Helper(0));
    h.step(3);
    CargoMoverBrain& brain = Brain(Carrier());
    ASSERT_NE(brain.target(), nullptr);
    // Set by hand and left on, so the brain has to keep its target empty for the whole second,
    // although the stack still has wool to give.
    Carrier().get_component<ResourceHolder>()->isTrading = true;
    const glm::vec3 at = Carrier().transform().position();
    h.run_seconds(1.0);
    EXPECT_EQ(brain.target(), nullptr);
    EXPECT_FALSE(brain.targetTrader);
    // The helper was already walking, so a short distance is allowed for coming to a halt.
    EXPECT_LT(glm::distance(Carrier().transform().position(), at), 0.3f);
}

TEST_F(CargoMoverTest, FollowerStopsWhenItsTargetIsDestroyedAndKeepsTheSpeedItWasSetUpWith) {
    BuildFarm(test_support::NpcPoint("far", "[20, 0, 0]") + R"(,
        {"name": "Walker", "components": [{"type": "Engine.Nav.PathAgent"},
           {"type": "Tarnwick.ForgewellFramework.TargetHolder", "fields": {"target": {"$ref": "far"}}},
           {"type": "Tarnwick.ForgewellFramework.CharacterControl",
            "fields": {"variation": {"$asset": "customer-variation"}}}]})");
    eng::SceneObject* walker = h.world().find_by_name("Walker");
    auto* agent = walker->get_component<eng::nav::PathAgent>();
    EXPECT_EQ(agent->speed(), 4.0f);
    EXPECT_EQ(agent->angular_speed(), 720.0f);
    h.run_seconds(1.0);
    EXPECT_GT(walker->transform().position().x, 1.0f);

    // A faster level for characters set up from now on; the walking one keeps its speed.
    auto* kind = db.get<CharacterVariation>("customer-variation");
    // Written to the authored asset. The walker runs on a copy made earlier, so only characters
    // set up after this line start at level 1.
    kind->movementSpeedUpgrade.currentLevelNonPersistent = 1;
    auto& later = h.world().create_object("Later");
    // The agent is added before `ManualAwake`, which writes the speed to it during set-up; the
    // check below runs without a step in between.
    auto& laterAgent = later.add_component<eng::nav::PathAgent>();
    later.add_component<TargetHolder>();
    later.add_component<CharacterControl>().ManualAwake(kind);
    EXPECT_EQ(laterAgent.speed(), 6.0f);
    EXPECT_EQ(agent->speed(), 4.0f);

    h.world().destroy(*h.world().find_by_name("far"));
    h.step(2);
    const glm::vec3 stopAt = walker->transform().position();
    h.run_seconds(1.0);
    EXPECT_LT(glm::distance(walker->transform().position(), stopAt), 0.35f);  // braking from 4 m/s at 8 m/s²
    // The second before this one absorbs the braking. From here on the position must be exactly
    // equal, so even a slow drift would fail.
    const glm::vec3 stood = walker->transform().position();
    h.run_seconds(1.0);
    EXPECT_EQ(walker->transform().position(), stood);
}

}  // namespace
