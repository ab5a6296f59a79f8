/*
 * Runs a shearing group through whole visits: a sheep is placed in the intake volume, the group
 * hands it to a free shearer or lets it wait, animation events turn its fleece into wool, and the
 * sheep is released to the field. Assets supplies the scene data as JSON text, Build turns it into
 * a wired scene, and the tests move sheep, advance game time and read the holders and event
 * counters. Build has to run before the helpers, which use the currencies, shearers and group it
 * fills in. Timed expectations rest on the one-second shearing clip.
 */
#include "game/shearing_group.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/currency.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller_asset.h"
#include "engine/data/asset_database.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "foundation/object_pool_old.h"
#include "game/shearer.h"
#include "game/sheep_manager.h"
#include "game/spline_queue.h"
#include "game/wool_color_manager.h"
#include "herding_scene.h"
#include "resources/resource_holder.h"
#include "resources/stack.h"
#include "support/temp_folder.h"
#include "upgrades/upgrade.h"

namespace herding_test {
namespace {

using Tarnwick::Bank::Currency;
using Tarnwick::ForgewellFramework::ResourceHolder;
using Tarnwick::ForgewellFramework::ResourcePack;
using Tarnwick::Utils::Stack;
using Tarnwick::Woldkeep::ObjectPool_Old;
using Tarnwick::Woldkeep::Shearer;
using Tarnwick::Woldkeep::ShearingGroup;
using Tarnwick::Woldkeep::SheepTag;
using Tarnwick::Woldkeep::WoolColorManager;

// Each shearing clip lasts 1 s and fires CreateWool twice before EndShearing.
std::vector<std::pair<std::string, std::string>> Assets(int shearerLevel) {
    // The level is pasted in as a bare number, so Assets(1) makes the upgrade start at level 1.
    // The three colour triggers lead to the same Shear state, which gives every colour the same
    // timing. Each pool holds just two wool objects, so a test that shears more than two sheep of
    // a colour also needs objects to be reused.
    return {
        {"white.json", R"({"id": "white", "type": "Tarnwick.Bank.Currency", "name": "White"})"},
        {"black.json", R"({"id": "black", "type": "Tarnwick.Bank.Currency", "name": "Black"})"},
        {"purple.json", R"({"id": "purple", "type": "Tarnwick.Bank.Currency", "name": "Purple"})"},
        {"table.json", R"({"id": "table", "type": "Tarnwick.Utils.SingletonSOTable", "name": "Table",
            "fields": {"singletonSOs": [{"$asset": "save"}]}})"},
        {"save.json", R"({"id": "save", "type": "Tarnwick.SaveSystem.JsonBinarySaveSystem", "name": "Save",
            "fields": {"isPersistent": true}})"},
        {"shearers.json", R"({"id": "shearers", "type": "Tarnwick.Upgrades.Upgrade", "name": "Shearers",
            "fields": {"initialLevel": )" + std::to_string(shearerLevel) + "}}"},
        {"wool.json", R"({"id": "wool", "template": {"name": "Wool"}})"},
        {"shear.json", R"({"id": "shear", "type": "AnimatorController", "name": "Shearer", "fields": {"controller": {
          "parameters": [{"name": "whitesheep", "type": "trigger"}, {"name": "blacksheep", "type": "trigger"},
                         {"name": "purplesheep", "type": "trigger"}],
          "defaultState": "Idle",
          "states": [{"name": "Idle", "clip": {"length": 1, "loop": true}},
                     {"name": "Shear", "clip": {"length": 1, "events": [
                        {"time": 0.3, "operation": "CreateWool"}, {"time": 0.5, "operation": "CreateWool"},
                        {"time": 1, "operation": "EndShearing"}]}}],
          "transitions": [
            {"from": "Idle", "to": "Shear", "conditions": [{"kind": "trigger_set", "parameter": "whitesheep"}]},
            {"from": "Idle", "to": "Shear", "conditions": [{"kind": "trigger_set", "parameter": "blacksheep"}]},
            {"from": "Idle", "to": "Shear", "conditions": [{"kind": "trigger_set", "parameter": "purplesheep"}]},
            {"from": "Shear", "to": "Idle", "conditions": [{"kind": "at_clip_end"}]}]}}})"},
        {"farm.json", R"({"scene": "Farm", "objects": [
            {"name": "Loader", "components": [
              {"type": "Tarnwick.Utils.SingletonSOLoader", "fields": {"singletonSOTable": {"$asset": "table"}}}]},
            {"name": "ObjectPool", "components": [{"type": "Tarnwick.Woldkeep.ObjectPool_Old", "fields": {"objects": [
              {"id": "WoolPrefab", "go": {"$asset": "wool"}, "qty": 2},
              {"id": "WoolBlackPrefab", "go": {"$asset": "wool"}, "qty": 2},
              {"id": "WoolPurplePrefab", "go": {"$asset": "wool"}, "qty": 2}]}}]}]})"},
    };
}

// Groups what a test needs to count one wool colour. The pointers are borrowed from the world and
// the asset database, and stay null until Build assigns the result of MakeColour.
struct Colour {
    ResourceHolder* holder = nullptr;
    Stack* stack = nullptr;
    Currency* kind = nullptr;
};

// The shared scene is not itself a gtest fixture, because plain tests need ::testing::Test and
// parameterised ones need TestWithParam, and both are combined with it below. The base scene is
// constructed before the members, so its world exists when the asset database takes it. The
// temporary folder is declared before the database and therefore outlives it.
struct ShearingGroupScene : HerdingScene {
    test_support::TempFolder dir;
    eng::AssetDatabase db{h.world()};
    ShearingGroup* group = nullptr;
    TriggerEventSender* intake = nullptr;
    Tarnwick::Upgrades::Upgrade* upgrade = nullptr;
    std::vector<Shearer*> shearers;
    Colour white, black, purple;
    // Event counts that start at zero for each test, since gtest constructs a new fixture every
    // time. They grow only after Build has added the listeners.
    int began = 0, entered = 0, left = 0;

    // Looks the currency up by asset id, so the assets must be loaded first. The holder gets room
    // for 100 units, far above the four that the largest test collects, so capacity does not limit
    // a count.
    Colour MakeColour(const std::string& kind, glm::vec3 stackAt) {
        Colour c;
        c.kind = db.get<Currency>(kind);
        eng::SceneObject& o = h.world().create_object(kind + " Holder");
        c.holder = &o.add_component<ResourceHolder>();
        c.holder->SetMaxCapacity(ResourcePack::Of(c.kind, 100));
        c.stack = &Point(kind + " Stack", stackAt).add_component<Stack>();
        return c;
    }

    // Wires the scene in dependency order: data folder, assets, scene objects, colours, intake,
    // then the group that refers to them. The data folder is set first so that it is already in
    // place when the save system asset is loaded.
    void Build(int shearerLevel = 0, int shearerCount = 3) {
        eng::set_persistent_data_path(dir.path());
        db.load_texts(Assets(shearerLevel));
        db.build_scene("Farm");
        upgrade = db.get<Tarnwick::Upgrades::Upgrade>("shearers");
        Ground();
        h.world().create_object("Wool Colours").add_component<WoolColorManager>();
        eng::SceneObject& mo = h.world().create_object("SheepManager");
        // The object stays inactive while its component is filled in. Whatever runs on activation
        // then finds complete fields; the intake, the shearers and the group are set up the same
        // way.
        mo.set_active(false);
        auto& manager = mo.add_component<Tarnwick::Woldkeep::SheepManager>();
        manager.fieldCenterPosition = &Point("Field Centre", {-20, 0, -20});
        manager.fieldCenterRadius = 1;
        // The exit point is about 28.6 units from the field centre (26 along x, 12 along z). The
        // high speed lets a released sheep cover that within the 2 s the first test allows.
        manager.sheepGetAwaySpeed = 40;
        mo.set_active(true);

        white = MakeColour("white", {0, 0, 10});
        black = MakeColour("black", {4, 0, 10});
        purple = MakeColour("purple", {8, 0, 10});

        eng::SceneObject& volume = Point("Intake", {10, 0, 0});
        // WalkIn puts sheep at these same coordinates, so the two must be changed together.
        volume.set_active(false);
        auto& box = volume.add_component<eng::BoxCollider>();
        box.size = {2, 2, 2};
        box.set_trigger(true);
        intake = &volume.add_component<TriggerEventSender>();
        intake->myCollider = &box;
        volume.set_active(true);

        eng::SceneObject& g = h.world().create_object("Shearing Group");
        g.set_active(false);
        group = &g.add_component<ShearingGroup>();
        // Shearer i stands at z = 3i, with its shearing spot one unit in front and its wool spot
        // one unit above. Shearer 2, for instance, is at (14, 0, 6) and shears at (13, 0, 6).
        for (int i = 0; i < shearerCount; ++i) {
            eng::SceneObject& s = Point("Shearer " + std::to_string(i), {14, 0, 3.0f * i});
            s.set_active(false);
            auto& animator = s.add_component<eng::anim::Animator>();
            animator.set_controller(db.get<eng::anim::AnimatorControllerAsset>("shear"));
            auto& shearer = s.add_component<Shearer>();
            shearer.ShearingPosition = &Point("Shearing Spot " + std::to_string(i), {13, 0, 3.0f * i});
            shearer.WoolPosition = &Point("Wool Spot " + std::to_string(i), {14, 1, 3.0f * i});
            shearer.Animator = &animator;
            s.set_active(true);
            shearers.push_back(&shearer);
            // The order of this list matters: upgrade levels unlock shearers from the front, and
            // the tests compare availableShearers with the same indices.
            group->shearers.emplace_back(&shearer);
        }
        group->upgrade = upgrade;
        // Ten units below the shearers, out of sight. The first test compares a sheep's position
        // with this point exactly.
        group->sheepHiddenPosition = &Point("Hidden", {14, -10, 0});
        group->sheepExitPosition = &Point("Exit", {6, 0, -8});
        group->sheepTrigger = intake;
        group->whiteWoolCurrency = white.kind;
        group->whiteWoolHolder = white.holder;
        group->whiteWoolStack = white.stack;
        group->blackWoolCurrency = black.kind;
        group->blackWoolHolder = black.holder;
        group->blackWoolStack = black.stack;
        group->purpleWoolCurrency = purple.kind;
        group->purpleWoolHolder = purple.holder;
        group->purpleWoolStack = purple.stack;
        group->onSheepLeave.add_listener([this] { ++left; });
        g.set_active(true);

        // These two events are static and so belong to the class, while onSheepLeave above belongs
        // to this one group. Adding the listeners after activation keeps anything raised during
        // setup out of the counts.
        ShearingGroup::OnShearerBeganWorking.add([this] { ++began; });
        ShearingGroup::OnSheepEnteredShearingArea.add([this](Sheep*) { ++entered; });
        // After this step the shearers allowed by the level are active and listed as available,
        // which the tests rely on straight after Build.
        h.step(1);
    }
    // Runs from TearDown, before the fixture's members are destroyed, so no preference write is
    // still pending when the temporary folder goes away.
    void TearDownScene() { eng::prefs::wait_until_written(); }

    // A sheep with `wool` units in its fleece, started on the field far from the group.
    Sheep& MakeSheep(const std::string& name, SheepTag tag, int wool = 1) {
        // The counter is shared by all tests in the process and spreads sheep over 15 places, 4
        // units apart, from z = -30 to z = 26. The 16th sheep gets the first place again, so a
        // test must not depend on where its sheep starts.
        static int placed = 0;
        Sheep& sheep = AddSheep(name, {30, 0, -30.0f + 4.0f * static_cast<float>(placed++ % 15)});
        sheep.sheepTag = tag;
        // The fleece is counted in white units whatever the sheep's tag; the tag alone decides the
        // colour that is produced. A black sheep carrying one white unit therefore adds one to the
        // black holder. A count of 0 leaves the holder present but empty.
        auto& fleece = sheep.scene_object().add_component<ResourceHolder>();
        fleece.SetMaxCapacity(ResourcePack::Of(white.kind, 1));
        if (wool > 0) fleece.AddResources(ResourcePack::Of(white.kind, wool), false);
        return sheep;
    }
    // Moves the sheep straight to the centre of the intake. Callers step the world afterwards,
    // before they look for the entry.
    void WalkIn(Sheep& sheep) { sheep.transform().set_position({10, 0, 0}); }
    // The 0.2 s lets the new sheep settle on the field, but it also passes for sheep already at
    // the group. When two are made in a row, the first is assigned before the second arrives,
    // which fixes who gets which shearer.
    Sheep& SheepAtGroup(const std::string& name, SheepTag tag, int wool = 1) {
        Sheep& sheep = MakeSheep(name, tag, wool);
        h.run_seconds(0.2);
        WalkIn(sheep);
        return sheep;
    }
    static int Held(const Colour& c) { return c.holder->CurrentResources().GetResourceCount(c.kind); }
    // Counts by the shearer's own active flag, which is how locked and unlocked shearers differ.
    // At level 1 with three shearers the result is 2.
    int Active() const {
        int n = 0;
        for (const Shearer* s : shearers) n += s->scene_object().active_self() ? 1 : 0;
        return n;
    }
};

struct ShearingGroupTest : ShearingGroupScene, ::testing::Test {
    void TearDown() override { TearDownScene(); }
};

// Level 1 unlocks two shearers, so both sheep are shorn at once. The clip fires CreateWool twice,
// yet each sheep must add exactly one unit to the holder of its colour.
TEST_F(ShearingGroupTest, WhiteAndBlackSheepEachGiveOneUnitOfTheirColourOnTheirStack) {
    Build(1);
    // Where each wool object lands when its unit reaches the holder.
    std::vector<glm::vec3> whiteLanding, blackLanding;
    // Builds a listener that notes the wool object's position at the moment its unit arrives,
    // because the object is inactive again by the time the test checks. It relies on the object
    // just used being at the back of its pool. The vector is held by reference and must outlive
    // the listener's calls.
    auto landing = [](const char* pool, std::vector<glm::vec3>& out) {
        return [pool, &out](ResourcePack) {
            out.push_back(ObjectPool_Old::instance->pool[pool].back()->transform().position());
        };
    };
    white.holder->OnResourcesAdded.add(landing("WoolPrefab", whiteLanding));
    black.holder->OnResourcesAdded.add(landing("WoolBlackPrefab", blackLanding));

    Sheep& dolly = SheepAtGroup("Dolly", SheepTag::White);
    Sheep& coal = SheepAtGroup("Coal", SheepTag::Black);
    h.step(2);
    EXPECT_EQ(entered, 2);
    EXPECT_EQ(shearers[0]->SheepBeingSheared.get(), &dolly);
    EXPECT_EQ(shearers[1]->SheepBeingSheared.get(), &coal);
    // The sheep stays in navMeshFreeState while the group has it; its return to wanderingState,
    // checked at the end, shows that it was released.
    EXPECT_EQ(dolly.currentState, dolly.navMeshFreeState.get());
    h.run_seconds(1.0);
    EXPECT_EQ(began, 2);
    EXPECT_EQ(dolly.transform().position(), glm::vec3(14, -10, 0));  // parked while shorn
    EXPECT_EQ(shearers[1]->TypeOfWoolBeingCreated, SheepTag::Black);
    h.run_seconds(3.0);

    EXPECT_EQ(Held(white), 1);
    EXPECT_EQ(Held(black), 1);
    EXPECT_EQ(Held(purple), 0);
    ASSERT_EQ(whiteLanding.size(), 1u);
    ASSERT_EQ(blackLanding.size(), 1u);
    EXPECT_LT(glm::distance(whiteLanding[0], white.stack->NextPosition()), 1e-4f);
    EXPECT_LT(glm::distance(blackLanding[0], black.stack->NextPosition()), 1e-4f);
    for (const char* pool : {"WoolPrefab", "WoolBlackPrefab"})
        for (const auto& w : ObjectPool_Old::instance->pool[pool]) EXPECT_FALSE(w->active_self()) << pool;
    // Both released and back on the field.
    EXPECT_EQ(left, 2);
    EXPECT_EQ(group->availableShearers.size(), 2u);
    h.run_seconds(2.0);
    EXPECT_EQ(dolly.currentState, dolly.wanderingState.get());
    // The field centre has a radius of 1. Allowing 3 leaves room for a sheep that has already
    // begun to wander.
    EXPECT_LT(glm::distance(coal.transform().position(), glm::vec3(-20, 0, -20)), 3.0f);
}

// An unshorn sheep still counts as entered and as having left, so those two events say nothing
// about how much wool was made. Only the began count and the holder show that no shearing took
// place.
TEST_F(ShearingGroupTest, ASheepWithAnEmptyFleeceIsSentAwayUnshornAndTheShearerStaysFree) {
    Build(0);
    Sheep& bare = SheepAtGroup("Bare", SheepTag::White, 0);
    h.step(2);
    EXPECT_EQ(entered, 1);
    EXPECT_FALSE(shearers[0]->SheepBeingSheared);
    ASSERT_EQ(group->availableShearers.size(), 1u);
    // Waiting well past the one-second clip would reveal a shearing that started late.
    h.run_seconds(3.0);
    EXPECT_EQ(began, 0);
    EXPECT_EQ(Held(white), 0);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(group->availableShearers.size(), 1u);
    EXPECT_TRUE(shearers[0]->Animator->is_in_state("Idle"));
    EXPECT_NE(bare.currentState, bare.navMeshFreeState.get());  // handed back to the field
}

// A level bought during work must not put the busy shearer back among the available ones, or it
// could be given a second sheep. The effects are checked without a step in between, so the upgrade
// has to act at once.
TEST_F(ShearingGroupTest, BuyingALevelWhileAShearerIsBusyAddsOnlyTheNewOne) {
    Build(0);
    Sheep& dolly = SheepAtGroup("Dolly", SheepTag::White);
    h.step(2);
    ASSERT_EQ(shearers[0]->SheepBeingSheared.get(), &dolly);
    EXPECT_EQ(Active(), 1);
    upgrade->IncreaseLevel();
    EXPECT_TRUE(h.log().contains("Shearers upgraded. Level 1", eng::log::Level::info));
    EXPECT_EQ(Active(), 2);
    ASSERT_EQ(group->availableShearers.size(), 1u);
    EXPECT_EQ(group->availableShearers[0].get(), shearers[1]);
    // The busy sheep walking back through the volume is not taken again.
    intake->OnEnter.raise(*dolly.scene_object().get_component<eng::Collider>());
    EXPECT_TRUE(group->nextSheep.empty());

    h.run_seconds(4.0);
    EXPECT_EQ(Held(white), 1);
    ASSERT_EQ(group->availableShearers.size(), 2u);
    // A shearer that finishes joins the back of the list, so shearer 1, free since the upgrade,
    // stays ahead of shearer 0.
    EXPECT_EQ(group->availableShearers[0].get(), shearers[1]);
    EXPECT_EQ(group->availableShearers[1].get(), shearers[0]);
}

// The white holder is shown from the start. No sheep walks into the intake here: a black sheep
// merely being on the field is enough to show the black holder, and the purple one stays hidden.
TEST_F(ShearingGroupTest, TheBlackHolderWaitsForTheUnlockOfBlack) {
    Build(0);
    h.step(1);
    EXPECT_TRUE(white.holder->scene_object().active_self());
    EXPECT_FALSE(black.holder->scene_object().active_self());
    EXPECT_FALSE(purple.holder->scene_object().active_self());
    MakeSheep("Coal", SheepTag::Black);
    h.step(2);
    EXPECT_TRUE(black.holder->scene_object().active_self());
    EXPECT_FALSE(purple.holder->scene_object().active_self());
}

// Eight sheep arrive within about 2 s, while three shearers with a one-second clip need at least
// three rounds, so some sheep have to wait in nextSheep. The flock has four white, two black and
// two purple sheep. Four white units from a pool of two objects also means that wool objects are
// used again.
TEST_F(ShearingGroupTest, WoolIsNeitherCreatedNorLostAcrossManySheep) {
    Build(2);
    const std::vector<SheepTag> colours = {SheepTag::White, SheepTag::Black, SheepTag::White, SheepTag::Purple,
                                           SheepTag::Black, SheepTag::White, SheepTag::Purple, SheepTag::White};
    std::vector<Sheep*> flock;
    for (std::size_t i = 0; i < colours.size(); ++i) flock.push_back(&MakeSheep("Sheep " + std::to_string(i), colours[i]));
    h.run_seconds(0.2);
    // They arrive two at a time, faster than the shearers work.
    for (std::size_t i = 0; i < flock.size(); ++i) {
        WalkIn(*flock[i]);
        // An odd index closes a pair: sheep 0 and 1 enter together, then half a second passes
        // before 2 and 3.
        if (i % 2 == 1) h.run_seconds(0.5);
    }
    h.run_seconds(12.0);
    EXPECT_EQ(entered, 8);
    EXPECT_EQ(began, 8);
    EXPECT_EQ(Held(white), 4);
    EXPECT_EQ(Held(black), 2);
    EXPECT_EQ(Held(purple), 2);
    // One unit per shearing started. A lost unit or a doubled one would break this sum.
    EXPECT_EQ(Held(white) + Held(black) + Held(purple), began);
    EXPECT_TRUE(group->nextSheep.empty());
    // A shearer returned twice would make the list longer than three, and one never returned would
    // make it shorter.
    EXPECT_EQ(group->availableShearers.size(), 3u);
    for (const char* pool : {"WoolPrefab", "WoolBlackPrefab", "WoolPurplePrefab"})
        for (const auto& w : ObjectPool_Old::instance->pool[pool]) EXPECT_FALSE(w->active_self()) << pool;
}

// Assigning a sheep to a shearer must also take it off the queue's spline, or the queue would keep
// hold of a sheep that is being shorn.
TEST_F(ShearingGroupTest, TheSheepManagerDetachesAnAssignedSheepFromItsQueue) {
    Build(0);
    eng::SplinePath& path = Line("Queue Path", {0, 0, -10}, {0, 0, -2});
    eng::SceneObject& qo = h.world().create_object("Queue");
    qo.set_active(false);
    auto& queue = qo.add_component<Tarnwick::Woldkeep::SplineQueue>();
    queue.spline = &path;
    qo.set_active(true);
    // The manager was already activated in Build, so it has to read this field when a sheep is
    // assigned and not just once at its start.
    Tarnwick::Woldkeep::SheepManager::Instance()->queue = &queue;
    Sheep& sheep = MakeSheep("Dolly", SheepTag::White);
    h.run_seconds(0.2);
    queue.AddUnit(&sheep.scene_object());
    h.step(2);
    // Confirms that the queue attached the sheep; without this the final check would also pass for
    // a sheep that never had a spline.
    ASSERT_TRUE(sheep.scene_object().get_component<eng::SplineFollower>()->spline());
    WalkIn(sheep);
    h.step(2);
    ASSERT_EQ(shearers[0]->SheepBeingSheared.get(), &sheep);
    EXPECT_FALSE(sheep.scene_object().get_component<eng::SplineFollower>()->spline());
}

struct ShearerLevels : ShearingGroupScene, ::testing::TestWithParam<std::pair<int, int>> {
    void TearDown() override { TearDownScene(); }
};

// The number at work is the smaller of level + 1 and the number of shearers. Level 0 gives 1,
// level 2 gives 3, and level 5 would give 6 but stops at the 3 that exist.
TEST_P(ShearerLevels, LevelLPutsTheFirstLPlusOneShearersToWork) {
    const auto [level, working] = GetParam();
    Build(level);
    EXPECT_EQ(Active(), working);
    ASSERT_EQ(group->availableShearers.size(), static_cast<std::size_t>(working));
    for (int i = 0; i < working; ++i) {
        EXPECT_TRUE(shearers[static_cast<std::size_t>(i)]->scene_object().active_self());
        // A fresh group offers its shearers in list order, so the first sheep goes to shearer 0.
        EXPECT_EQ(group->availableShearers[static_cast<std::size_t>(i)].get(), shearers[static_cast<std::size_t>(i)]);
    }
}

INSTANTIATE_TEST_SUITE_P(ShearingGroup, ShearerLevels,
                         ::testing::Values(std::pair{0, 1}, std::pair{2, 3}, std::pair{5, 3}));

}  // namespace
}  // namespace herding_test
