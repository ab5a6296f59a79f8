/*
 * Checks how a character comes to life from a variation: set-up gives it a private copy of the
 * variation and of its brain, applies capacity and speed at the current level, and forwards
 * lifecycle calls to the brain copy. Changes to a shared upgrade reach all the live copies tested
 * here, while levels set on one non-persistent character stay with it. Most results are read
 * straight after building or spawning, because set-up finishes without a step. Destruction needs a
 * step to take effect.
 */
#include "characters/character_control.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/brain.h"
#include "characters/character_movement.h"
#include "characters/character_scene.h"
#include "characters/character_variation.h"
#include "characters/player_brain.h"
#include "economy/currency.h"
#include "engine/data/fields.h"
#include "engine/physics/body.h"
#include "resources/resource_holder.h"
#include "upgrades/attribute_types.h"
#include "upgrades/upgrade.h"

namespace {

namespace fw = Tarnwick::ForgewellFramework;
using test_support::CharacterScene;

// A brain that writes down the lifecycle calls it receives.
class RecordingBrain : public fw::CharacterBrain {
  public:
    // Static because the brain that runs is a copy of the asset: the copy and the test share this
    // one list. It outlives a single test, so each test that reads it clears it first.
    inline static std::vector<std::string> calls;
    void OnAwake(fw::CharacterControl* c) override { calls.push_back("awake " + c->scene_object().name()); }
    void FirstFrame() override { calls.push_back("first frame"); }
    void Teardown() override { calls.push_back("teardown"); }
    void FrameTick() override { calls.push_back("frame"); }
    void PhysicsTick() override { calls.push_back("physics"); }
};

}  // namespace

// Registers the class under the name that the JSON below uses as its type. The body is empty
// because the brain has no authored fields.
WK_ASSET(RecordingBrain, "Tests.RecordingBrain") {}

namespace {

// A file name and its text, in the form `Build` takes for additional assets.
const std::pair<std::string, std::string> kRecording{
    "recording.json", R"({"id": "recording", "type": "Tests.RecordingBrain", "name": "Recording"})"};
const std::pair<std::string, std::string> kRecordingVariation{
    "recording-variation.json",
    R"({"id": "recording-variation", "type": "Tarnwick.ForgewellFramework.PlayerVariation",
      "name": "Recorded", "fields": {"brain": {"$asset": "recording"}}})"};

TEST_F(CharacterScene, LifecycleReachesTheBrainCopyInOrder) {
    RecordingBrain::calls.clear();
    Build(R"({"name": "Walker", "components": [{"type": "Tarnwick.ForgewellFramework.CharacterControl",
               "fields": {"variation": {"$asset": "recording-variation"}}}]})",
          {kRecording, kRecordingVariation});
    fw::CharacterControl& walker = Control("Walker");
    ASSERT_TRUE(walker.initialized);
    ASSERT_NE(walker.Data(), nullptr);
    // The character must hold copies. With the assets themselves, one character's state would leak
    // into the others of its variation.
    EXPECT_NE(walker.Data(), db.get<fw::CharacterVariation>("recording-variation"));
    EXPECT_NE(walker.Data()->Brain(), db.get<fw::CharacterBrain>("recording"));
    EXPECT_EQ(walker.GetPersistencyType(), Tarnwick::Utils::PersistencyType::FullPersistent);
    h.step();
    // Destruction is deferred: during the next step the brain still gets its physics and frame
    // calls, and the teardown comes after them.
    h.world().destroy(walker.scene_object());
    h.step();
    // Awake happens while the scene is built. Each of the two steps then gives one physics call
    // before one frame call, and the first frame call precedes them all.
    EXPECT_EQ(RecordingBrain::calls, (std::vector<std::string>{"awake Walker", "first frame", "physics",
                                                               "frame", "physics", "frame", "teardown"}));
}

TEST_F(CharacterScene, WithoutAVariationTheCharacterStaysIdle) {
    RecordingBrain::calls.clear();
    Build(R"({"name": "Idle", "components": [{"type": "Tarnwick.ForgewellFramework.CharacterControl"}]})",
          {kRecording, kRecordingVariation});
    h.step(3);
    // The recording assets are loaded, but this character names no variation, so nothing is copied
    // and no brain is called.
    EXPECT_FALSE(Control("Idle").initialized);
    EXPECT_EQ(Control("Idle").Data(), nullptr);
    EXPECT_TRUE(RecordingBrain::calls.empty());
}

TEST_F(CharacterScene, SetUpAddsTheCapacityAtTheCharactersLevelOnce) {
    Build(test_support::HerderObject());
    fw::CharacterControl& herder = Control("Herder");
    auto* holder = herder.get_component<fw::ResourceHolder>();
    auto* white = db.get<Tarnwick::Bank::Currency>("white");
    EXPECT_EQ(holder->MaxCapacity().GetResourceCount(white), 5);
    // A second set-up must change nothing; adding the level 0 pack again would give 10 instead of
    // 5.
    herder.ManualAwake(db.get<fw::CharacterVariation>("herder-variation"));  // already set up
    EXPECT_EQ(holder->MaxCapacity().GetResourceCount(white), 5);

    // A character set up at level 1 carries the level's capacity.
    auto& object = h.world().create_object("Herder");  // same name: same full-persistent level
    // The level has to be raised before the second character is set up, so that its set-up finds
    // level 1. It is set through the first herder and found by the second because both have the
    // same name.
    herder.Data()->capacityUpgrade.SetCurrentLevel(&herder, 1);
    // The holder must exist before `ManualAwake`, which puts the capacity into it.
    auto& second = object.add_component<fw::ResourceHolder>();
    object.add_component<fw::CharacterControl>().ManualAwake(
        db.get<fw::CharacterVariation>("herder-variation"));
    EXPECT_EQ(second.MaxCapacity().GetResourceCount(white), 8);
}

TEST_F(CharacterScene, LevelsBoughtForTheUpgradesCountForEveryCharacterAtOnce) {
    Build(test_support::HerderObject());
    fw::CharacterControl& herder = Control("Herder");
    auto* holder = herder.get_component<fw::ResourceHolder>();
    auto* white = db.get<Tarnwick::Bank::Currency>("white");
    auto* movement = herder.get_component<fw::CharacterMovement>();
    ASSERT_NE(movement, nullptr);
    EXPECT_EQ(movement->GetSpeed(), 4.0f);

    // This raises the level of the shared upgrade, not of one character. The herder's capacity
    // goes from 5 to 8 at once, without a step or a new set-up.
    db.get<Tarnwick::Upgrades::Upgrade>("capacity")->IncreaseLevel();  // bought on a pad
    EXPECT_EQ(holder->MaxCapacity().GetResourceCount(white), 8);
    db.get<Tarnwick::Upgrades::Upgrade>("speed")->SetLevel(2);
    EXPECT_EQ(movement->GetSpeed(), 9.0f);
    // The authored table is untouched: a new character reads it afresh, at the bought level.
    auto& helper = Spawn("consumer-variation");
    EXPECT_EQ(helper.Data()->capacityUpgrade.GetCurrentLevel(&helper), 1);
    // Level 0 of the table still reads 5, so the raised capacity was not written back into the
    // shared pack.
    EXPECT_EQ(db.get<Tarnwick::Upgrades::ResourcePackAttribute>("capacity-pack")->GetValue(0).GetResourceCount(white), 5);
}

// The body starts out kinematic and no movement component is authored, so both results can only
// come from the set-up.
TEST_F(CharacterScene, PlayerBrainMakesTheBodyDynamicAndAddsAMovement) {
    Build(R"({"name": "Dog", "components": [{"type": "Body", "fields": {"kinematic": true}},
               {"type": "Tarnwick.ForgewellFramework.CharacterControl",
                "fields": {"variation": {"$asset": "herder-variation"}}}]})");
    auto& dog = *h.world().find_by_name("Dog");
    EXPECT_FALSE(dog.get_component<eng::Body>()->is_kinematic());
    auto* movement = dog.get_component<fw::CharacterMovement>();
    ASSERT_NE(movement, nullptr);
    auto* brain = dynamic_cast<fw::PlayerBrain*>(Control("Dog").Data()->Brain());
    ASSERT_NE(brain, nullptr);
    // The brain must drive the very component found on the object, not a second one.
    EXPECT_EQ(brain->movement.get(), movement);
    EXPECT_EQ(brain->characterControl.get(), &Control("Dog"));
}

TEST_F(CharacterScene, CustomersWantARandomCountInTheirRangeAndAreNumbered) {
    Build();
    std::set<int> counts;
    auto* black = db.get<Tarnwick::Bank::Currency>("black");
    // If the three counts are equally likely, 30 draws miss one of them with a chance of about 3 ×
    // (2/3)^30, less than 1 in 50,000.
    for (int i = 1; i <= 30; ++i) {
        fw::CharacterControl& customer = Spawn("consumer-variation");
        char expected[32];
        // Numbers start at 1 and are padded to two digits: Client-01, Client-02, up to Client-30.
        std::snprintf(expected, sizeof expected, "Client-%02d", i);
        EXPECT_EQ(customer.scene_object().name(), expected);
        auto capacity = customer.get_component<fw::ResourceHolder>()->MaxCapacity();
        ASSERT_EQ(capacity.Pairs().size(), 1u);
        // The kind comes from what the holder wants, black here, and not from the white wool in
        // the capacity table.
        EXPECT_EQ(capacity.Pairs()[0]->resource.get(), black);
        counts.insert(capacity.Pairs()[0]->quantity);
    }
    // MinMax at level 0 is (2, 5, 0). The upper bound is excluded, so 5 must never turn up.
    EXPECT_EQ(counts, (std::set<int>{2, 3, 4}));
    // The authored table is untouched by the customers' capacities.
    auto pack = db.get<fw::CharacterVariation>("consumer-variation")
                    ->capacityUpgrade.GetOther<fw::ResourcePack>(0, "Capacity");
    EXPECT_EQ(pack.Pairs()[0]->quantity, 5);
}

TEST_F(CharacterScene, ACustomerRangeOfEqualBoundsWantsExactlyThatMany) {
    Build();
    auto* variation = db.get<fw::CharacterVariation>("consumer-variation");
    // Set on the asset before spawning, so that each customer's copy starts at level 1. With an
    // excluded upper bound, (3, 3) would hold no number at all; equal bounds have to yield the
    // bound itself.
    variation->capacityUpgrade.currentLevelNonPersistent = 1;  // MinMax (3, 3, 0)
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Spawn("consumer-variation")
                      .get_component<fw::ResourceHolder>()
                      ->MaxCapacity()
                      .Pairs()[0]
                      ->quantity,
                  3);
    EXPECT_EQ(h.world().find_by_name("Client-05") != nullptr, true);
    EXPECT_EQ(h.world().find_by_name("Client-100"), nullptr);
}

TEST_F(CharacterScene, ACustomerWithoutMinMaxKeepsItsCapacityAndLogsTheError) {
    Build("", {{"plain-consumer.json",
                R"({"id": "plain-consumer", "type": "Tarnwick.ForgewellFramework.ConsumerVariation",
                 "name": "Plain", "fields": {"capacityUpgrade": {"upgrade": {"$asset": "speed"}}}})"}});
    // The capacity upgrade points at the speed upgrade, whose one attribute is called Value, so
    // the search for MinMax finds nothing. The customer is then neither numbered nor given a
    // capacity.
    fw::CharacterControl& customer = Spawn("plain-consumer");
    EXPECT_TRUE(h.log().contains("Error finding MinMax capacity for customer", eng::log::Level::error));
    EXPECT_EQ(customer.scene_object().name(), "Spawned");
    EXPECT_TRUE(customer.get_component<fw::ResourceHolder>()->MaxCapacity().IsEmpty());
}

TEST_F(CharacterScene, CharactersOfOneVariationHaveSeparateCopies) {
    Build();
    fw::CharacterControl& a = Spawn("helper-variation");
    fw::CharacterControl& b = Spawn("helper-variation");
    ASSERT_NE(a.Data(), b.Data());
    EXPECT_NE(a.Data()->Brain(), b.Data()->Brain());
    EXPECT_EQ(a.GetPersistencyType(), Tarnwick::Utils::PersistencyType::NonPersistent);
    // Both characters are called Spawned, yet the level stays with the first: a non-persistent
    // level belongs to the copy and is not shared by name as the herder's is. The speeds become 9
    // and 4.
    a.Data()->movementSpeedUpgrade.SetCurrentLevel(&a, 2);
    EXPECT_EQ(a.Data()->movementSpeedUpgrade.GetCurrentValue<float>(&a), 9.0f);
    EXPECT_EQ(b.Data()->movementSpeedUpgrade.GetCurrentValue<float>(&b), 4.0f);
    EXPECT_EQ(a.scene_object().name(), "Spawned");  // helpers are not numbered
}

TEST_F(CharacterScene, SpawnedCharactersTakeTheirCopiesWithThemWhenDestroyed) {
    Build();
    h.step();
    // Counted after a step, so that what the scene itself owns is already included.
    const std::size_t before = db.owned_count();
    for (int i = 0; i < 40; ++i) {
        fw::CharacterControl& customer = Spawn("consumer-variation");
        // Each round must be back at the same sum. Copies left over from earlier customers would
        // add 2 per round.
        EXPECT_EQ(db.owned_count(), before + 2);  // the variation and its brain
        h.world().destroy(customer.scene_object());
        // The copies are released in this step, not by the call to destroy.
        h.step();
    }
    EXPECT_EQ(db.owned_count(), before);
    // The released copies left the speed upgrade's listeners: a level change still reaches a live one.
    fw::CharacterControl& survivor = Spawn("consumer-variation");
    std::vector<float> speeds;
    survivor.Data()->OnMoveSpeedChanged.add([&](float s) { speeds.push_back(s); });
    db.get<Tarnwick::Upgrades::Upgrade>("speed")->IncreaseLevel();
    // Exactly one entry: the level goes from 0 to 1, and the survivor's copy reports speed 6 once.
    EXPECT_EQ(speeds, (std::vector<float>{6}));
}

TEST_F(CharacterScene, SpeedLevelChangesRaiseTheNewSpeedOnEveryCopy) {
    Build(test_support::HerderObject());
    std::vector<float> authored, copy;
    auto* variation = db.get<fw::CharacterVariation>("herder-variation");
    // The authored variation raises the event as well, so a listener on the asset hears the same
    // speeds as one on the herder's copy.
    variation->OnMoveSpeedChanged.add([&](float s) { authored.push_back(s); });
    Control("Herder").Data()->OnMoveSpeedChanged.add([&](float s) { copy.push_back(s); });
    db.get<Tarnwick::Upgrades::Upgrade>("speed")->IncreaseLevel();
    db.get<Tarnwick::Upgrades::Upgrade>("speed")->IncreaseLevel();
    EXPECT_EQ(authored, (std::vector<float>{6, 9}));
    EXPECT_EQ(copy, (std::vector<float>{6, 9}));
}

}  // namespace
