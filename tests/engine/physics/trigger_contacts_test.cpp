// Trigger contact events: enter, stay and exit between steps, their order, and what ends silently.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"

namespace {

using namespace eng::physics;

class TriggerContacts : public testing::TestWithParam<Broadphase> {
protected:
    PhysicsWorld world{WorldDef{.broadphase = GetParam()}};

    // The user number is what identifies a collider in the event texts, so tests give their
    // colliders different numbers.
    ColliderId sphere(glm::vec3 at, float radius, bool trigger, std::uint64_t user = 0, int layer = 0,
                      bool stays = true) {
        ColliderDef def;
        def.stays = stays;
        def.shape = Sphere{glm::vec3(0.0f), radius};
        def.pose.position = at;
        def.is_trigger = trigger;
        def.user_data = user;
        def.layer = layer;
        return world.create_collider(def);
    }
    void move(ColliderId id, glm::vec3 at) {
        // The whole pose is replaced, so rotation and scale go back to their defaults.
        Pose pose;
        pose.position = at;
        world.set_pose(id, pose);
    }
    // The step's events as text, "enter 1>2" = trigger with user data 1, other with user data 2.
    std::vector<std::string> step() {
        world.step(0.02f);
        // The events are turned into strings at once, so a result does not depend on what the
        // world does afterwards.
        std::vector<std::string> out;
        for (const ContactEvent& e : world.contact_events()) {
            const char* phase = e.phase == ContactPhase::enter ? "enter" : e.phase == ContactPhase::stay ? "stay" : "exit";
            out.push_back(std::string(phase) + " " + std::to_string(e.trigger_user_data) + ">" +
                          std::to_string(e.other_user_data));
        }
        return out;
    }
    using Events = std::vector<std::string>;
};

TEST_P(TriggerContacts, TriggerStay_ReportsEachColliderOncePerStep) {
    sphere({0, 0, 0}, 2.0f, true, 1);
    sphere({0.5f, 0, 0}, 0.5f, false, 2);
    sphere({-0.5f, 0, 0}, 0.5f, false, 3);
    // A new contact sends its enter and its first stay in the same step. The two solids also touch
    // each other at the origin, but without a trigger that makes no contact.
    EXPECT_EQ(step(), (Events{"enter 1>2", "enter 1>3", "stay 1>2", "stay 1>3"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(step(), (Events{"stay 1>2", "stay 1>3"}));
    // Pairs are counted, not events: the first step sent four events for the same two pairs.
    EXPECT_EQ(world.contact_count(), 2u);
}

TEST_P(TriggerContacts, Order_IsExitsThenEntersThenStays_ByCreationOrder) {
    const ColliderId a = sphere({0, 0, 0}, 1.0f, true, 1);
    sphere({10, 0, 0}, 1.0f, true, 2);
    const ColliderId walker = sphere({0, 0, 0}, 0.5f, false, 3);
    sphere({10.5f, 0, 0}, 0.5f, false, 4);
    // Events of one phase are sorted by the trigger first and then by the other collider.
    EXPECT_EQ(step(), (Events{"enter 1>3", "enter 2>4", "stay 1>3", "stay 2>4"}));
    move(walker, {10, 0, 0});
    // 2>3 is the newer contact but comes before 2>4, because the walker was created before
    // collider 4. The order follows the colliders, not the age of the contact.
    EXPECT_EQ(step(), (Events{"exit 1>3", "enter 2>3", "stay 2>3", "stay 2>4"}));
    // Moving the trigger itself works the same way; it now overlaps the other trigger too.
    move(a, {10, 0, 1});
    // From (10, 0, 1) the trigger is 1 away from 2 and 3 and about 1.12 from 4, all within reach.
    // The pair of triggers gives two contacts, 1>2 and 2>1.
    EXPECT_EQ(step(), (Events{"enter 1>2", "enter 1>3", "enter 1>4", "enter 2>1", "stay 1>2", "stay 1>3", "stay 1>4",
                              "stay 2>1", "stay 2>3", "stay 2>4"}));
    move(a, {50, 0, 0});
    move(walker, {-20, 0, 0});
    // Trigger and walker left in the same step, yet each old contact gets one exit per direction.
    // 2>4 took no part and goes on.
    EXPECT_EQ(step(), (Events{"exit 1>2", "exit 1>3", "exit 1>4", "exit 2>1", "exit 2>3", "stay 2>4"}));
}

TEST_P(TriggerContacts, Stays_OnlyForPairsWhereEitherSideWantsThem) {
    sphere({0, 0, 0}, 2.0f, true, 1, 0, false);
    const ColliderId quiet = sphere({0.5f, 0, 0}, 0.5f, false, 2, 0, false);
    sphere({-0.5f, 0, 0}, 0.5f, false, 3);
    sphere({10, 0, 0}, 2.0f, true, 4);
    sphere({10, 0, 0}, 0.5f, false, 5, 0, false);
    // Both sides of 1>2 have stays off, so it sends an enter alone. In 1>3 the other collider
    // wants them and in 4>5 the trigger does, and one side is enough.
    EXPECT_EQ(step(), (Events{"enter 1>2", "enter 1>3", "enter 4>5", "stay 1>3", "stay 4>5"}));
    // The quiet pair is still tracked, which is how it can send its exit later.
    EXPECT_EQ(world.contact_count(), 3u);
    move(quiet, {20, 0, 0});
    EXPECT_EQ(step(), (Events{"exit 1>2", "stay 1>3", "stay 4>5"}));
    world.set_stays(quiet, true);
    move(quiet, {0.5f, 0, 0});
    // The trigger still has stays off; the changed setting of collider 2 alone brings them.
    EXPECT_EQ(step(), (Events{"enter 1>2", "stay 1>2", "stay 1>3", "stay 4>5"}));
}

TEST_P(TriggerContacts, TwoTriggers_EachReportsTheOther) {
    sphere({0, 0, 0}, 1.0f, true, 1);
    sphere({1, 0, 0}, 1.0f, true, 2);
    EXPECT_EQ(step(), (Events{"enter 1>2", "enter 2>1", "stay 1>2", "stay 2>1"}));
}

TEST_P(TriggerContacts, DestroyedOrDisabledCollider_LeavesWithoutExit) {
    sphere({0, 0, 0}, 2.0f, true, 1);
    const ColliderId doomed = sphere({0, 0, 0}, 0.5f, false, 2);
    const ColliderId hidden = sphere({1, 0, 0}, 0.5f, false, 3);
    const ColliderId trigger = sphere({20, 0, 0}, 2.0f, true, 4);
    sphere({20, 0, 0}, 0.5f, false, 5);
    // Sets up the contacts 1>2, 1>3 and 4>5, so that the changes below have something to end.
    step();
    world.destroy_collider(doomed);
    world.set_enabled(hidden, false);
    world.set_enabled(trigger, false);
    // The three ways to end a contact silently at once: the other collider destroyed, the other
    // disabled, and the trigger disabled.
    EXPECT_EQ(step(), Events{});
    EXPECT_FALSE(world.is_valid(doomed));
    // Enabling again starts new contacts; a collider disabled and enabled between two steps also
    // counts as a new contact.
    world.set_enabled(hidden, true);
    world.set_enabled(trigger, true);
    EXPECT_EQ(step(), (Events{"enter 1>3", "enter 4>5", "stay 1>3", "stay 4>5"}));
    world.set_enabled(hidden, false);
    world.set_enabled(hidden, true);
    // 1>3 starts again without an exit for the old contact, while 4>5 carries on undisturbed.
    EXPECT_EQ(step(), (Events{"enter 1>3", "stay 1>3", "stay 4>5"}));
    // A new collider in the destroyed one's slot is a different collider.
    const ColliderId reused = sphere({0, 0, 0}, 0.5f, false, 6);
    // The slot index is used again, so the rest of the id has to tell the two apart; code that
    // compares indexes alone would mix them up.
    EXPECT_EQ(reused.index, doomed.index);
    EXPECT_NE(reused, doomed);
    // Collider 6 took the slot of one older than 3 but is listed after it: the order is that of
    // creation, not of slots.
    EXPECT_EQ(step(), (Events{"enter 1>6", "stay 1>3", "stay 1>6", "stay 4>5"}));
}

TEST_P(TriggerContacts, Layers_ThatDoNotCollide_MakeNoContacts) {
    world.layers().set_name(3, "Ghost");
    world.layers().set_collides(0, 3, false);
    sphere({0, 0, 0}, 2.0f, true, 1);
    const ColliderId ghost = sphere({0, 0, 0}, 0.5f, false, 2, 3);
    sphere({0, 0, 0}, 0.5f, true, 3, 3);  // a trigger on the same layer as the ghost
    // All three are at the origin. Trigger 1 on layer 0 cannot see layer 3, while trigger 3 can,
    // as layer 3 still collides with itself.
    EXPECT_EQ(step(), (Events{"enter 3>2", "stay 3>2"}));
    // Moving to a colliding layer, or changing the matrix, takes effect at the next step.
    world.set_layer(ghost, 0);
    // Nothing moved here; the layer change alone ends one contact with an exit and starts another.
    EXPECT_EQ(step(), (Events{"exit 3>2", "enter 1>2", "stay 1>2"}));
    world.layers().set_collides(0, 3, true);
    EXPECT_EQ(step(), (Events{"enter 1>3", "enter 3>1", "enter 3>2", "stay 1>2", "stay 1>3", "stay 3>1", "stay 3>2"}));
}

TEST_P(TriggerContacts, ChangesBetweenSteps_LeaveTheLastEventsIntact) {
    const ColliderId trigger = sphere({0, 0, 0}, 2.0f, true, 1);
    const ColliderId other = sphere({0, 0, 0}, 0.5f, false, 2);
    step();
    const auto events = world.contact_events();
    // One enter and one stay; the check must stop the test here because events[1] is read below.
    ASSERT_EQ(events.size(), 2u);
    // What a dispatcher might do while reading the events.
    world.destroy_collider(other);
    world.set_trigger(trigger, false);
    sphere({0, 0, 0}, 3.0f, true, 3);
    EXPECT_EQ(events[1].phase, ContactPhase::stay);
    // Collider 2 is already destroyed, so the event has to carry the user data itself and not look
    // it up.
    EXPECT_EQ(events[1].other_user_data, 2u);
    // Turning a trigger into a solid ends its contacts silently; it is now found by other triggers.
    EXPECT_EQ(step(), (Events{"enter 3>1", "stay 3>1"}));
}

TEST_P(TriggerContacts, CollidersOfOneBody_NeverTouchEachOther) {
    const BodyId body = world.create_body({.type = BodyType::kinematic});
    ColliderDef def;
    def.body = body;
    def.is_trigger = true;
    def.user_data = 1;
    world.create_collider(def);
    // The same definition is used again, so both colliders have the same shape and place and would
    // overlap if they did not share a body.
    def.is_trigger = false;
    def.user_data = 2;
    world.create_collider(def);
    // A collider outside the body shows that the trigger does work.
    sphere({0.5f, 0, 0}, 0.5f, false, 3);
    EXPECT_EQ(step(), (Events{"enter 1>3", "stay 1>3"}));
}

TEST_P(TriggerContacts, BadDefinitions_AreRefusedWithAMessage) {
    eng::log::Capture capture;
    ColliderDef def;
    def.shape = Box{glm::vec3(0.0f), glm::vec3(1.0f, -1.0f, 1.0f)};
    EXPECT_TRUE(world.create_collider(def).is_null());
    EXPECT_TRUE(capture.contains("box half extents (1, -1, 1)", eng::log::Level::error));
    def.shape = Sphere{};
    // One past the last valid layer, 31.
    def.layer = 32;
    EXPECT_TRUE(world.create_collider(def).is_null());
    EXPECT_TRUE(capture.contains("layer 32", eng::log::Level::error));
    // Each fault is put right before the next is tried, so a refusal has a single cause.
    def.layer = 0;
    def.pose.position.x = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(world.create_collider(def).is_null());
    EXPECT_TRUE(capture.contains("position (nan", eng::log::Level::error));
    world.step(-1.0f);
    EXPECT_TRUE(capture.contains("step time -1", eng::log::Level::error));
    // A stale id is simply ignored.
    world.set_pose(ColliderId{7, 3}, Pose{});
    EXPECT_EQ(world.contact_count(), 0u);
}

std::string mode_name(const testing::TestParamInfo<Broadphase>& mode) {
    return mode.param == Broadphase::grid ? "Grid" : "AllPairs";
}

INSTANTIATE_TEST_SUITE_P(BothModes, TriggerContacts, testing::Values(Broadphase::grid, Broadphase::all_pairs),
                         mode_name);

}  // namespace
