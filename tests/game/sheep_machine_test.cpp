/*
 * Exercises a machine that takes a waiting sheep once it has energy, plays a pull animation and
 * throws the sheep back onto the field when the clip ends. Build loads JSON assets, wires two
 * converters, the trigger volumes and, on request, a pad that sells levels, then attaches
 * listeners to the machine's static events. The tests set the energy by hand, move a sheep or
 * herder into a volume and advance the time. Others buy levels and follow them to the animation
 * speed, the wool converter, the save store and the next price. Build must come first in each
 * test, since it fills the pointers the helpers use.
 */
#include "game/sheep_machine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/buyable.h"
#include "economy/currency.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller_asset.h"
#include "engine/data/asset_database.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "game/sheep_manager.h"
#include "game/spline_queue.h"
#include "herding_scene.h"
#include "resources/converter.h"
#include "resources/converter_variation.h"
#include "resources/resource_holder.h"
#include "support/temp_folder.h"
#include "upgrades/instance_upgrade.h"

namespace herding_test {
namespace {

using Tarnwick::Bank::Currency;
using Tarnwick::ForgewellFramework::Converter;
using Tarnwick::ForgewellFramework::ConverterVariation;
using Tarnwick::ForgewellFramework::ResourceHolder;
using Tarnwick::ForgewellFramework::ResourcePack;
using Tarnwick::Woldkeep::SheepMachine;

// Returns JSON text for a pack with a single entry, to be pasted unquoted into a larger asset. The
// kind goes in without escaping, so it must be a plain asset id such as white.
std::string Pack(const char* kind, int n) {
    return std::string(R"({"content": [{"resource": {"$asset": ")") + kind + R"("}, "quantity": )" + std::to_string(n) + "}]}";
}

// The pull lasts 1 s of clip time and calls ExpelSheep at its end. The converters' recipe needs
// wool that never comes, so the generator never adds energy by itself: the tests set it.
std::vector<std::pair<std::string, std::string>> Assets(const std::string& multipliers) {
    // The multipliers text becomes the body of a JSON array indexed by level: "1, 3" means speed 1
    // at level 0 and speed 3 at level 1. Prices work the same way, so reaching level 1 costs 50
    // and level 2 costs 120. The cost attribute 2 is the position of price in the attribute list.
    // The conversion menu has just one entry, which higher levels must still resolve to, as the
    // converter test at level 1 shows.
    return {
        {"white.json", R"({"id": "white", "type": "Tarnwick.Bank.Currency", "name": "White"})"},
        {"energy.json", R"({"id": "energy", "type": "Tarnwick.Bank.Currency", "name": "Energy"})"},
        {"table.json", R"({"id": "table", "type": "Tarnwick.Utils.SingletonSOTable", "name": "Table",
            "fields": {"singletonSOs": [{"$asset": "save"}]}})"},
        {"save.json", R"({"id": "save", "type": "Tarnwick.SaveSystem.JsonBinarySaveSystem", "name": "Save",
            "fields": {"isPersistent": true}})"},
        {"recipe.json", R"({"id": "recipe", "type": "Tarnwick.ForgewellFramework.Conversion", "name": "Recipe",
            "fields": {"Input": )" + Pack("white", 1) + R"(, "Output": )" + Pack("energy", 1) + R"(, "Duration": 1}})"},
        {"machine.json", R"({"id": "machine", "type": "Tarnwick.Upgrades.Upgrade", "name": "Machine",
            "fields": {"attributes": [{"$asset": "menu"}, {"$asset": "speed"}, {"$asset": "price"}],
                       "costAttribute": 2, "hasMaxLevel": true, "maxLevel": 2}})"},
        {"price.json", R"({"id": "price", "type": "Tarnwick.Upgrades.IntAttribute", "name": "Price",
            "fields": {"upgrade": {"$asset": "machine"}, "hasStaticValues": true, "staticAttributeValues": [0, 50, 120]}})"},
        {"menu.json", R"({"id": "menu", "type": "Tarnwick.Upgrades.ConversionMenuAttribute", "name": "Conversion",
            "fields": {"upgrade": {"$asset": "machine"}, "hasStaticValues": true,
                       "staticAttributeValues": [{"conversions": [{"$asset": "recipe"}]}]}})"},
        {"speed.json", R"({"id": "speed", "type": "Tarnwick.Upgrades.FloatAttribute", "name": "Multiplier",
            "fields": {"upgrade": {"$asset": "machine"}, "hasStaticValues": true, "staticAttributeValues": [)" +
                           multipliers + "]}}"},
        {"variation.json", R"({"id": "variation", "type": "Tarnwick.ForgewellFramework.ConverterVariation",
            "name": "Shearer", "fields": {
              "Conversions": {"upgrade": {"$asset": "machine"}},
              "ConversionSpeedMultiplier": {"upgrade": {"$asset": "machine"}}}})"},
        {"pull.json", R"({"id": "pull", "type": "AnimatorController", "name": "Shearer", "fields": {"controller": {
          "parameters": [{"name": "PullSheep", "type": "trigger"}, {"name": "TurnedOn", "type": "bool"}],
          "defaultState": "Idle",
          "states": [{"name": "Idle", "clip": {"length": 1, "loop": true}},
                     {"name": "Pull", "clip": {"length": 1, "events": [{"time": 1, "operation": "ExpelSheep"}]}}],
          "transitions": [
            {"from": "Idle", "to": "Pull", "conditions": [{"kind": "trigger_set", "parameter": "PullSheep"}]},
            {"from": "Pull", "to": "Idle", "conditions": [{"kind": "at_clip_end"}]}]}}})"},
        {"farm.json", R"({"scene": "Farm", "objects": [{"name": "Loader", "components": [
            {"type": "Tarnwick.Utils.SingletonSOLoader", "fields": {"singletonSOTable": {"$asset": "table"}}}]}]})"},
    };
}

// A new fixture is made for each test, so the counters and the entered list start empty. The
// pointers are borrowed from the world and the database and are null until Build runs.
struct SheepMachineTest : HerdingScene, ::testing::Test {
    test_support::TempFolder dir;
    eng::AssetDatabase db{h.world()};
    SheepMachine* machine = nullptr;
    ResourceHolder* energy = nullptr;
    Converter* generator = nullptr;
    Currency* energyKind = nullptr;
    TriggerEventSender* intake = nullptr;
    TriggerEventSender* treadmill = nullptr;
    eng::anim::Animator* animator = nullptr;
    Tarnwick::ForgewellFramework::Buyable* pad = nullptr;
    std::vector<Sheep*> entered;
    int turnedOff = 0, idle = 0, expelled = 0, began = 0;

    ResourceHolder& Holder(const std::string& name, const std::string& kind) {
        eng::SceneObject& o = h.world().create_object(name);
        auto& holder = o.add_component<ResourceHolder>();
        holder.SetMaxCapacity(ResourcePack::Of(db.get<Currency>(kind), 10));
        return holder;
    }
    // With autoStart off, a converter does nothing until something calls SetActive. Its object is
    // inactive during wiring so that the holders are already set when it is activated.
    Converter& MakeConverter(const std::string& name, ResourceHolder& in, ResourceHolder& out) {
        eng::SceneObject& o = h.world().create_object(name);
        o.set_active(false);
        auto& c = o.add_component<Converter>();
        c.type = db.get<ConverterVariation>("variation");
        c.autoStart = false;
        c.inputResourceHolder = &in;
        c.outputResourceHolder = &out;
        o.set_active(true);
        return c;
    }
    // The volumes built from this stand far apart, so a sheep or herder placed in one does not
    // touch another.
    TriggerEventSender& Volume(const std::string& name, glm::vec3 at) {
        eng::SceneObject& o = Point(name, at);
        o.set_active(false);
        auto& box = o.add_component<eng::BoxCollider>();
        box.size = {2, 2, 2};
        box.set_trigger(true);
        auto& sender = o.add_component<TriggerEventSender>();
        sender.myCollider = &box;
        o.set_active(true);
        return sender;
    }

    // Takes the speed list as JSON array text and adds the pad only on request. The machine is
    // activated last, when everything it refers to exists.
    void Build(const std::string& multipliers = "1", bool withPad = false) {
        eng::set_persistent_data_path(dir.path());
        db.load_texts(Assets(multipliers));
        db.build_scene("Farm");
        energyKind = db.get<Currency>("energy");
        Ground();
        energy = &Holder("Energy", "energy");
        ResourceHolder& wool = Holder("WoolIn", "white");
        ResourceHolder& wool2 = Holder("WoolOut", "white");
        generator = &MakeConverter("Generator", wool, *energy);
        // Both converters draw on the same wool holder. It stays empty unless a test fills it, and
        // the converter test does so while the generator is off.
        Converter& shearer = MakeConverter("Shearer", wool, wool2);
        intake = &Volume("Intake", {10, 0, 0});
        treadmill = &Volume("Treadmill", {-10, 0, 0});

        eng::SceneObject& m = h.world().create_object("Machine");
        m.set_active(false);
        animator = &m.add_component<eng::anim::Animator>();
        animator->set_controller(db.get<eng::anim::AnimatorControllerAsset>("pull"));
        machine = &m.add_component<SheepMachine>();
        machine->energyCurrency = energyKind;
        // Drains two units per elapsed second, so 10 units fall to 6 after two drains.
        machine->energyDecayPerSecond = 2;
        machine->sheepFlyHeight = 2;
        machine->sheepFlyTime = 0.5f;
        machine->animator = animator;
        machine->sheepOutputPosition = &Point("Output", {14, 0, 0});
        machine->sheepLandingPosition = &Point("Landing", {20, 0, 0});
        machine->sheepShearingPosition = &Point("Inside", {12, 0, 0});
        machine->sheepTrigger = intake;
        machine->playerTrigger = treadmill;
        machine->woolConverter = &shearer;
        machine->energyGenerator = generator;
        machine->energyHolder = energy;
        // The pad is connected before the machine is activated because the machine sets its price:
        // by the end of Build it must already ask for level 1.
        if (withPad) {
            eng::SceneObject& p = h.world().create_object("Speed Pad");
            p.set_active(false);
            pad = &p.add_component<Tarnwick::ForgewellFramework::Buyable>();
            pad->trigger = &Volume("Speed Pad Volume", {0, 0, 10});
            p.set_active(true);
            machine->machineUpgradeBuyable = pad;
        }
        m.set_active(true);

        // The listeners capture this fixture and hang on static events, which are shared by every
        // machine rather than tied to the one built here.
        SheepMachine::OnSheepEnteredMachine.add([this](Sheep* s) { entered.push_back(s); });
        SheepMachine::OnMachineTurnedOff.add([this] { ++turnedOff; });
        SheepMachine::OnMachineIdle.add([this] { ++idle; });
        SheepMachine::OnMachineExpelSheep.add([this] { ++expelled; });
        SheepMachine::OnMachineBeganWorking.add([this] { ++began; });
        h.step(1);
    }
    void TearDown() override { eng::prefs::wait_until_written(); }
    int Energy() const { return machine->EnergyCount(); }
    // Empties the holder before filling it, so a change from 3 to 5 passes through zero and can
    // turn the machine off on the way. A test that must avoid that calls AddResources directly.
    // The holder has room for 10 units.
    void SetEnergy(int n) {
        energy->RemoveResources(ResourcePack::Of(energyKind, Energy()), false);
        if (n > 0) energy->AddResources(ResourcePack::Of(energyKind, n), false);
    }
    // A sheep that has settled into wandering on the field, then walks into the intake.
    Sheep& SheepAtIntake(const std::string& name) {
        // The 0.2 s spent settling here passes for the whole world, so a sheep already at the
        // intake keeps waiting, and energy keeps draining, during the call.
        Sheep& sheep = AddSheep(name, {30, 0, 30});
        h.run_seconds(0.2);
        sheep.transform().set_position({10, 0, 0});
        return sheep;
    }
};

// Waiting and being taken are separate: without energy the sheep is already held in
// navMeshFreeState and listed in nextSheep, but it has not entered. Energy then admits the first
// arrival only, and the second stays listed.
TEST_F(SheepMachineTest, ASheepWaitsWithoutEnergyAndIsTakenAtTheFirstFrameWithEnergy) {
    Build();
    Sheep& sheep = SheepAtIntake("Dolly");
    h.step(3);
    ASSERT_EQ(machine->nextSheep.size(), 1u);
    EXPECT_EQ(sheep.currentState, sheep.navMeshFreeState.get());
    EXPECT_TRUE(entered.empty());
    // Entering again (and a second sheep) keeps one entry per sheep, in order of arrival.
    intake->OnEnter.raise(*sheep.scene_object().get_component<eng::Collider>());
    Sheep& second = SheepAtIntake("Molly");
    h.step(2);
    ASSERT_EQ(machine->nextSheep.size(), 2u);
    EXPECT_EQ(machine->nextSheep[0].get(), &sheep);

    SetEnergy(5);
    EXPECT_TRUE(entered.empty());  // taken by the frame, not the energy change
    h.step(1);
    ASSERT_EQ(entered, std::vector<Sheep*>{&sheep});
    EXPECT_EQ(machine->currentSheep.get(), &sheep);
    // A taken sheep is moved straight to the shearing position, so the comparison can be exact.
    EXPECT_EQ(sheep.transform().position(), glm::vec3(12, 0, 0));
    EXPECT_EQ(began, 1);
    EXPECT_TRUE(animator->get_bool("TurnedOn"));
    // The current sheep re-entering is not listed.
    intake->OnEnter.raise(*sheep.scene_object().get_component<eng::Collider>());
    EXPECT_EQ(machine->nextSheep.size(), 1u);
    EXPECT_EQ(machine->nextSheep[0].get(), &second);
}

// The herder begins well away from the treadmill. Resetting the timer makes the count start from a
// known point: in 2.5 s the drains fall at 1 s and 2 s, with half a second left over.
TEST_F(SheepMachineTest, EnergyDrainsOncePerSecondOffTheTreadmillOnly) {
    Build();
    eng::SceneObject& herder = AddHerder("Herder", {-30, 0, 0}).scene_object();
    h.step(1);
    SetEnergy(10);
    machine->energyDecayTimer = 0;
    h.run_seconds(2.5);
    EXPECT_EQ(Energy(), 6);  // two decays of 2

    herder.transform().set_position({-10, 0, 0});
    // Three seconds off the treadmill would have cost 6 units and emptied the holder, so an
    // unchanged count shows that draining stops.
    h.run_seconds(3.0);
    EXPECT_TRUE(generator->IsActive());
    EXPECT_EQ(Energy(), 6);  // none while on it

    herder.transform().set_position({-30, 0, 0});
    h.step(2);
    EXPECT_FALSE(generator->IsActive());
    // The half second left over from before must not carry across the treadmill. If it did, a
    // drain would come about 0.5 s after stepping off and this check would already read 4.
    h.run_seconds(0.9);
    EXPECT_EQ(Energy(), 6);  // the first decay comes a full second after stepping off
    h.run_seconds(0.2);
    EXPECT_EQ(Energy(), 4);

    // One long frame drains once; the surplus over a second is dropped.
    h.world().clock().set_max_delta(2.0f);
    machine->energyDecayTimer = 0;
    // The clock limits how much time one frame may carry, and raising the limit to 2 lets 1.5 s
    // through whole. One drain takes 4 down to 2, and the timer ends at 0 instead of 0.5.
    h.step_frame(1.5);
    EXPECT_EQ(Energy(), 2);
    EXPECT_EQ(machine->energyDecayTimer, 0.0f);
    // 3 → 0 in one change turns the machine off once; 0 → 5 → 0 once more.
    energy->AddResources(ResourcePack::Of(energyKind, 1), false);
    // Earlier changes may already have raised the event, so the checks count from this reading
    // instead of from zero.
    const int before = turnedOff;
    energy->RemoveResources(ResourcePack::Of(energyKind, 3), false);
    EXPECT_EQ(turnedOff, before + 1);
    SetEnergy(5);
    SetEnergy(0);
    EXPECT_EQ(turnedOff, before + 2);
    EXPECT_FALSE(animator->get_bool("TurnedOn"));
}

// At speed 2 the one-second clip lasts half a second, which puts the ExpelSheep event between the
// two waits of 0.4 s and 0.2 s.
TEST_F(SheepMachineTest, ThePullEndsInAJumpOntoTheFieldAndTheSheepWandersAgain) {
    Build("2");
    EXPECT_EQ(animator->speed(), 2.0f);  // the level's multiplier
    SetEnergy(10);
    // Stops the drain so that the machine cannot run out of energy during the pull.
    machine->energyDecayPerSecond = 0;
    Sheep& sheep = SheepAtIntake("Dolly");
    h.step(3);
    ASSERT_EQ(machine->currentSheep.get(), &sheep);
    h.run_seconds(0.4);  // the 1 s pull at speed 2 is not over yet
    EXPECT_EQ(expelled, 0);
    h.run_seconds(0.2);
    ASSERT_EQ(expelled, 1);
    EXPECT_EQ(idle, 1);
    // The machine lets go of the sheep at the clip's event, before the sheep has landed. The sheep
    // remains in navMeshFreeState for the flight.
    EXPECT_FALSE(machine->isShearingSheep);
    EXPECT_FALSE(machine->currentSheep);
    EXPECT_EQ(sheep.currentState, sheep.navMeshFreeState.get());
    // The flight takes 0.5 s. This wait ends roughly halfway through it, near the top of an arc
    // set to height 2, so y is well above 0.5.
    h.run_seconds(0.15);
    EXPECT_GT(sheep.transform().position().y, 0.5f);  // in the air
    h.run_seconds(0.5);
    const glm::vec3 p = sheep.transform().position();
    // The sheep may land, or wander, up to one unit from the landing point. Height is left out of
    // the comparison, and the small extra allows for rounding.
    EXPECT_LE(glm::distance(glm::vec3(p.x, 0, p.z), glm::vec3(20, 0, 0)), 1.0f + 1e-4f);
    EXPECT_EQ(sheep.currentState, sheep.wanderingState.get());
}

// Being taken by the machine must also free a sheep from the queue's spline. Build makes no
// manager in this scene, so the test adds one, with its queue set before activation.
TEST_F(SheepMachineTest, TheSheepManagerDetachesATakenSheepFromItsQueue) {
    Build();
    eng::SplinePath& path = Line("Queue Path", {0, 0, -10}, {0, 0, -2});
    eng::SceneObject& qo = h.world().create_object("Queue");
    qo.set_active(false);
    auto& queue = qo.add_component<Tarnwick::Woldkeep::SplineQueue>();
    queue.spline = &path;
    qo.set_active(true);
    eng::SceneObject& mo = h.world().create_object("SheepManager");
    mo.set_active(false);
    auto& manager = mo.add_component<Tarnwick::Woldkeep::SheepManager>();
    manager.queue = &queue;
    mo.set_active(true);
    Sheep& sheep = SheepAtIntake("Dolly");
    h.step(2);
    // Without energy the sheep is still waiting at the intake, so it can be put on the spline
    // before the machine takes it.
    queue.AddUnit(&sheep.scene_object());
    h.step(2);
    ASSERT_TRUE(sheep.scene_object().get_component<eng::SplineFollower>()->spline());
    SetEnergy(3);
    // With energy present, an entry event takes the sheep at once, and the next check needs no
    // step. An energy change alone, as in the first test, waits for the frame.
    intake->OnEnter.raise(*sheep.scene_object().get_component<eng::Collider>());
    ASSERT_EQ(machine->currentSheep.get(), &sheep);
    EXPECT_FALSE(sheep.scene_object().get_component<eng::SplineFollower>()->spline());
}

// A purchase raises the machine's own event before the static one, and listeners may depend on
// that order. The level is looked up per machine, and level 1 selects the second multiplier, 3.
TEST_F(SheepMachineTest, ABoughtLevelIsStoredForThisMachineAndSetsThePullSpeed) {
    Build("1, 3");
    auto& speed = machine->woolConverter->Data()->ConversionSpeedMultiplier;
    std::vector<std::string> order;
    machine->OnMachineUpgraded.add([&](int level) { order.push_back("machine " + std::to_string(level)); });
    SheepMachine::OnAnyMachineUpgraded.add([&](int level) { order.push_back("any " + std::to_string(level)); });
    EXPECT_EQ(animator->speed(), 1.0f);
    machine->MachineUpgradeBought();
    EXPECT_EQ(order, (std::vector<std::string>{"machine 1", "any 1"}));
    EXPECT_EQ(animator->speed(), 3.0f);
    // Without clearing the cache, the next lookup could be answered from memory and would prove
    // nothing about saving.
    Tarnwick::Upgrades::InstanceUpgrade::ForgetCachedLevels();
    EXPECT_EQ(speed.GetCurrentLevel(machine), 1);  // read back from the save store
}

TEST_F(SheepMachineTest, TheWoolConverterWorksAtTheMachinesSpeedLevel) {
    Build("1, 4");
    Converter& converter = *machine->woolConverter;
    EXPECT_EQ(converter.LevelOwner(), machine);  // the machine owns the level of its converter
    machine->MachineUpgradeBought();
    // Let the converter run its recipe (1 white → 1 energy, 1 s at speed 1).
    converter.outputResourceHolder->SetMaxCapacity(ResourcePack::Of(energyKind, 10));
    converter.inputResourceHolder->AddResources(ResourcePack::Of(db.get<Currency>("white"), 1), false);
    converter.SetActive(true);
    ASSERT_FALSE(converter.ovens.empty());
    EXPECT_EQ(converter.ovens[0]->Multiplier, 4.0f);
    h.run_seconds(0.3);
    EXPECT_EQ(converter.outputResourceHolder->CurrentResources().GetResourceCount(energyKind), 1);
}

// The pad shows the price of the level after the current one: 50 at level 0 and 120 at level 1.
// Level 2 is the maximum, so there is no next price and the pad is hidden.
TEST_F(SheepMachineTest, TheSpeedPadPricesTheNextLevelAndHidesAtTheTop) {
    Build("1, 2, 3", true);
    EXPECT_EQ(pad->CurrentCost(), 50);
    EXPECT_EQ(animator->speed(), 1.0f);
    int upgraded = 0;
    machine->OnMachineUpgraded.add([&](int) { ++upgraded; });

    // Raising the event stands for a completed payment, so no money has to be moved.
    pad->OnBought.raise();
    EXPECT_EQ(upgraded, 1);
    EXPECT_EQ(machine->woolConverter->Data()->ConversionSpeedMultiplier.GetCurrentLevel(machine), 1);
    EXPECT_EQ(animator->speed(), 2.0f);
    EXPECT_EQ(pad->CurrentCost(), 120);  // the last level's price
    EXPECT_TRUE(pad->scene_object().active_self());

    pad->OnBought.raise();
    EXPECT_EQ(upgraded, 2);
    EXPECT_EQ(animator->speed(), 3.0f);
    EXPECT_FALSE(pad->scene_object().active_self());  // nothing left to buy
}

// A machine that starts again must not reset a partly paid pad to the full price. With 40 left of
// 120, starting must keep 40.
TEST_F(SheepMachineTest, AMachineStartingAgainKeepsWhatIsLeftToPayAtItsPad) {
    Build("1, 2, 3", true);
    pad->OnBought.raise();
    pad->SetCost(40);  // 80 of 120 paid
    // Read before the machine is destroyed, because the pointer must not be used after that.
    const glm::vec3 at = machine->transform().position();
    h.world().destroy(machine->scene_object());
    h.step(1);
    // The same machine on a fresh object at the same place, as after a restart.
    eng::SceneObject& m = h.world().create_object("Machine");
    m.set_active(false);
    m.transform().set_position(at);
    // The new object has a different address but the same name and position. The stored level has
    // to be found from what stays the same, not from the pointer. Only the converter and the pad
    // are wired, which is what the level and price checks need.
    auto& again = m.add_component<SheepMachine>();
    again.woolConverter = h.world().find_by_name("Shearer")->get_component<Converter>();
    again.machineUpgradeBuyable = pad;
    m.set_active(true);
    h.step(1);
    EXPECT_EQ(again.woolConverter->Data()->ConversionSpeedMultiplier.GetCurrentLevel(&again), 1);
    // Starting the machine loads level 1 but leaves the remaining cost alone.
    EXPECT_EQ(pad->CurrentCost(), 40);
    // Applying a level prices it afresh.
    pad->SetCost(500);
    // Level 1 is already the current level, yet applying it replaces the 500 with 120, the price
    // of level 2.
    again.SetMachineSpeedForLevel(1);
    EXPECT_EQ(pad->CurrentCost(), 120);
}

}  // namespace
}  // namespace herding_test
