/*
 * Checks how a sheep manager feeds a spline queue from a pen trigger, how an upgrade carries
 * queued sheep over to a longer queue, and how one sheep is sent to the field centre. The fixture
 * wires an upgrade asset, the pen, two queues and the manager together; each fixture test then
 * adds sheep and herders and steps the world. Objects that need wiring are assembled inactive and
 * switched on afterwards, so their start-up code finds its fields filled. The last test uses a
 * bare scene, because the fixture would supply the manager whose absence it needs.
 */
#include "game/sheep_manager.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/asset_database.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "support/temp_folder.h"
#include "engine/render/shape_renderer.h"
#include "game/spline_queue.h"
#include "herding_scene.h"
#include "upgrades/upgrade.h"

namespace herding_test {
namespace {

using Tarnwick::Upgrades::Upgrade;
using Tarnwick::Woldkeep::SheepManager;
using Tarnwick::Woldkeep::SplineQueue;

// A pen around the origin whose level-0 queue runs north from it; the level-1 queue is longer and
// its ground (x −3..13, z 5..27) covers the first queue and a patch beside it.
struct SheepManagerTest : HerdingScene, ::testing::Test {
    // Destruction runs in reverse order, so the folder outlives the database. The world comes from
    // the HerdingScene base, which is constructed before these members and is therefore ready when
    // db binds to it.
    test_support::TempFolder dir;
    eng::AssetDatabase db{h.world()};
    Upgrade* upgrade = nullptr;
    SheepManager* manager = nullptr;
    SplineQueue* q0 = nullptr;
    SplineQueue* q1 = nullptr;
    eng::SceneObject* centre = nullptr;

    void SetUp() override {
        eng::set_persistent_data_path(dir.path());
        db.load_texts({{"queue.json", R"({"id": "queue", "type": "Tarnwick.Upgrades.Upgrade", "name": "SheepQueue"})"}});
        upgrade = db.get<Upgrade>("queue");
        ASSERT_NE(upgrade, nullptr);
        Ground();
        centre = &Point("FieldCentre", {-20, 0, -20});
        eng::SceneObject& pen = h.world().create_object("Pen");
        pen.set_active(false);
        auto& box = pen.add_component<eng::BoxCollider>();
        box.size = {12, 2, 12};
        box.set_trigger(true);
        auto& penSender = pen.add_component<TriggerEventSender>();
        penSender.myCollider = &box;
        pen.set_active(true);

        q0 = &Queue("Queue0", {0, 0, 6}, {0, 0, 16}, 1.0f, nullptr);
        eng::SceneObject& groundBox = Point("Queue1Ground", {5, 0, 16});
        groundBox.set_active(false);
        auto& shape = groundBox.add_component<eng::render::ShapeRenderer>();
        shape.size = {16, 2, 22};
        q1 = &Queue("Queue1", {10, 0, 6}, {10, 0, 26}, 5.0f, &shape);
        // Queue() ends by activating the object, so the second queue is switched off again here;
        // the upgrade is expected to turn it on.
        q1->scene_object().set_active(false);

        eng::SceneObject& m = h.world().create_object("SheepManager");
        m.set_active(false);
        manager = &m.add_component<SheepManager>();
        manager->sheepTarget = &Point("Target", {0, 0, 20});
        manager->fieldCenterPosition = centre;
        manager->fieldCenterRadius = 3;
        manager->sheepQueueTrigger = &penSender;
        manager->queueUpgrade = upgrade;
        manager->queueObj = &q0->scene_object();
        manager->queue = q0;
        // The upgrade level picks the entry: level 0 is q0 and level 1 is q1, so the order of this
        // list matters.
        manager->allQueues = {q0, q1};
        m.set_active(true);
    }
    // Preference writes may still be pending when a test ends; waiting here lets them finish
    // before the data folder is destroyed with the other members.
    void TearDown() override { eng::prefs::wait_until_written(); }

    SplineQueue& Queue(const std::string& name, glm::vec3 from, glm::vec3 to, float speed,
                       eng::render::ShapeRenderer* ground) {
        eng::SplinePath& path = Line(name + " Path", from, to);
        eng::SceneObject& o = h.world().create_object(name);
        o.set_active(false);
        auto& q = o.add_component<SplineQueue>();
        q.spline = &path;
        q.distanceBetweenUnits = 2;
        q.moveSpeed = speed;
        q.boundsToDetectSheep = ground;
        o.set_active(true);
        return q;
    }
    // Keeps the order of the followers, so comparing the result with a vector of sheep checks
    // queue order as well as membership. Each reference is dereferenced and must still be alive.
    static std::vector<Sheep*> SheepOf(const std::vector<eng::Ref<eng::SplineFollower>>& units) {
        std::vector<Sheep*> out;
        for (const auto& u : units) out.push_back(u->get_component<Sheep>());
        return out;
    }
};

TEST_F(SheepManagerTest, FleeingSheepInThePenIsQueuedAndAWanderingOneIsNot) {
    int entered = 0;
    manager->onSheepEnter.add_listener([&] { ++entered; });
    Sheep& chased = AddSheep("Chased", {-3, 0, 0});
    Sheep& calm = AddSheep("Calm", {4, 0, -4});
    h.run_seconds(0.5);
    EXPECT_EQ(manager->sheepList.size(), 2u);
    EXPECT_EQ(manager->sheepInTriggerList.size(), 2u);

    // Starts about 2.2 units from Chased's first position but about 9.5 from Calm's, so one herder
    // can scare the first sheep and leave the second alone.
    Woldkeep& herder = AddHerder("Herder", {-5, 0, -1});
    // The frame limit makes a sheep that never queues fail the next expectation instead of hanging
    // the test.
    for (int i = 0; i < 100 && !chased.IsQueueState(); ++i) h.step();
    EXPECT_TRUE(chased.IsQueueState());
    EXPECT_EQ(SheepOf(q0->unitsInQueue), std::vector<Sheep*>{&chased});
    EXPECT_EQ(entered, 1);
    h.run_seconds(1);
    EXPECT_FALSE(calm.IsQueueState()) << "standing in the pen without being chased";
    EXPECT_EQ(q0->allUnits.size(), 1u);

    // Placed relative to where Calm is now, since it has been wandering; behind it on the -Z side,
    // with the target lying towards +Z.
    herder.transform().set_position(calm.transform().position() + glm::vec3(0, 0, -1.5f));
    for (int i = 0; i < 100 && !calm.IsQueueState(); ++i) h.step();
    EXPECT_TRUE(calm.IsQueueState()) << "queued as soon as it flees while inside";
    EXPECT_EQ(entered, 2);
}

TEST_F(SheepManagerTest, QueueUpgrade_MovesQueuedSheepInOrderAndClearsTheNewGround) {
    std::vector<int> upgraded;
    SheepManager::OnSheepQueueUpgraded.add([&](int level) { upgraded.push_back(level); });
    std::vector<Sheep*> queued;
    for (int i = 0; i < 3; ++i) queued.push_back(&AddSheep("Queued" + std::to_string(i), {-2.0f + 2.0f * static_cast<float>(i), 0, -3}));
    // Inside the level-1 ground (x 10 lies in -3..13, z 12 in 5..27), whereas Outside at x 25 is
    // not.
    Sheep& stray = AddSheep("Stray", {10, 0, 12});
    Sheep& outside = AddSheep("Outside", {25, 0, 0});
    h.run_seconds(0.2);
    for (Sheep* s : queued) q0->AddUnit(&s->scene_object());
    // Admission is one at a time. At speed 1 the previous sheep needs about 2 s to cover the
    // spacing of 2, so the third gets in after roughly 4 s of simulated time.
    for (int i = 0; i < 400 && q0->unitsInQueue.size() < 3; ++i) h.step();
    ASSERT_EQ(SheepOf(q0->unitsInQueue), queued);
    for (Sheep* s : queued) ASSERT_TRUE(s->IsQueueState());
    EXPECT_FALSE(h.log().contains("colliders on detection")) << "the level-0 queue was already active";
    // No frame is stepped between this reading and the comparison below, so exact equality holds
    // unless the upgrade itself moves the sheep.
    const glm::vec3 frontBefore = queued[0]->transform().position();

    upgrade->IncreaseLevel();
    EXPECT_TRUE(h.log().contains("Queue upgraded. Level 1", eng::log::Level::info));
    EXPECT_TRUE(h.log().contains("colliders on detection", eng::log::Level::info));
    EXPECT_EQ(upgraded, std::vector<int>{1});
    EXPECT_TRUE(q1->scene_object().active_self());
    EXPECT_LE(glm::distance(stray.transform().position(), centre->transform().position()), 3.0f + 1e-4f)
        << "the stray on the new ground is placed in the field centre circle";
    EXPECT_EQ(queued[0]->transform().position(), frontBefore) << "queued sheep are not cleared away";
    EXPECT_EQ(manager->queue.get(), q0) << "the switch waits 0.05 s of real time";

    // Long enough to pass the 0.05 s wait, after which the queues are swapped and the sheep
    // transferred.
    h.run_seconds(0.1);
    EXPECT_EQ(manager->queue.get(), q1);
    EXPECT_EQ(manager->queueObj.get(), &q1->scene_object());
    EXPECT_FALSE(q0->scene_object().active_self());
    ASSERT_EQ(SheepOf(q1->unitsInQueue), queued) << "same order, none lost, none duplicated";
    EXPECT_EQ(q1->allUnits.size(), 3u);
    EXPECT_TRUE(q0->allUnits.empty());
    for (std::size_t i = 0; i < 3; ++i) {
        // Slots count back from the end of the 20-unit path with 2 between them: 20, 18 and 16,
        // that is z 26, 24 and 22.
        const glm::vec3 slot = q1->spline->position_at(q1->positions[i]);
        EXPECT_LT(glm::distance(queued[i]->transform().position(), slot), 0.2f) << i;
        EXPECT_TRUE(queued[i]->IsQueueState());
    }
    EXPECT_EQ(manager->sheepList.size(), 5u);
    EXPECT_FALSE(outside.IsQueueState());

    // Selecting the active queue again (same level, or a level past the last) changes nothing.
    for (int level : {1, 7}) {
        // The first upgrade already logged this message, so without clearing, the negative check
        // below would find the old entry.
        h.log().clear();
        // Level 7 lies past the two-entry list and must still resolve to the last queue.
        upgrade->SetLevel(level);
        h.run_seconds(0.1);
        EXPECT_FALSE(h.log().contains("colliders on detection")) << level;
        EXPECT_EQ(manager->queue.get(), q1);
        EXPECT_EQ(SheepOf(q1->unitsInQueue), queued);
    }

    // Later sheep go to the new queue.
    Sheep& late = AddSheep("Late", {0, 0, 0});
    h.run_seconds(0.2);
    AddHerder("Herder", {-2, 0, -1});
    for (int i = 0; i < 100 && !late.IsQueueState(); ++i) h.step();
    EXPECT_TRUE(late.IsQueueState());
    EXPECT_TRUE(q1->IsAdmitted(late.scene_object().get_component<eng::SplineFollower>()));
}

TEST_F(SheepManagerTest, MoveSheepToTheCenterOfTheField_WalksItThereFreeOfItsAgentThenItWanders) {
    Sheep& sheep = AddSheep("Sheared", {0, 0, 0});
    h.run_seconds(0.2);
    // From the origin to (-20, 0, -20) is 28.3 units. Any point of the 3-unit circle there is 25.3
    // to 31.3 away, so at speed 20 the walk lasts about 1.3 to 1.6 s: still under way at 0.5 s,
    // finished by 1.7 s.
    manager->sheepGetAwaySpeed = 20;
    SheepManager::MoveSheepToTheCenterOfTheField(&sheep);
    EXPECT_FALSE(sheep.agent->enabled());
    h.run_seconds(0.5);
    EXPECT_FALSE(sheep.agent->enabled()) << "still on its way (about 1.4 s)";
    h.run_seconds(1.2);
    EXPECT_TRUE(sheep.agent->enabled());
    EXPECT_EQ(sheep.currentState, sheep.wanderingState.get());
    // The circle's radius of 3 plus 0.5 for the wandering done since arrival.
    EXPECT_LE(glm::distance(sheep.transform().position(), centre->transform().position()), 3.5f);
}

TEST(SheepManagerAbsent, MoveSheepToTheCenterOfTheField_LogsAndLeavesTheSheepAlone) {
    HerdingScene scene;
    scene.Ground();
    Sheep& sheep = scene.AddSheep("Lonely", {0, 0, 0});
    scene.h.run_seconds(0.2);
    SheepManager::MoveSheepToTheCenterOfTheField(&sheep);
    EXPECT_TRUE(scene.h.log().contains("There is not a Sheep Manager in the scene.", eng::log::Level::info));
    EXPECT_TRUE(sheep.agent->enabled());
}

}  // namespace
}  // namespace herding_test
