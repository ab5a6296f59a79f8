/*
 * Tests an indicator that shows when a customer has waited too long while the player is herding.
 * The tests raise the spawner and area events themselves and run the harness clock, so no real
 * spawner or player is needed. A spawn event starts a customer's wait, a full event or destruction
 * ends it, and the area events decide whether the wait is checked and when the indicator is
 * hidden.
 */
#include "game/consumer_waiting_text.h"

#include <gtest/gtest.h>

#include "characters/consumer_spawner.h"
#include "engine/core/world.h"
#include "engine/testing/harness.h"
#include "game/player_area_changer.h"

namespace {

using Tarnwick::ForgewellFramework::ConsumerSpawner;
using Tarnwick::Woldkeep::ConsumerWaitingText;
using Tarnwick::Woldkeep::PlayerAreaChanger;

struct ConsumerWaitingTextTest : ::testing::Test {
    eng::testing::Harness h{0.02};  // one physics step per frame
    eng::SceneObject* indicator = nullptr;
    ConsumerWaitingText* text = nullptr;

    ConsumerWaitingTextTest() {
        indicator = &h.world().create_object("Indicator");
        // Starts hidden, so a visible indicator later must have been switched on by the component.
        indicator->set_active(false);
        text = &h.world().create_object("WaitingText").add_component<ConsumerWaitingText>();
        text->consumerWaitingText = indicator;
        text->consumerMaxWaitingTime = 10.0f;
        // Runs a frame with the fields already set, before a test raises its first event.
        h.step();
    }
    eng::SceneObject& Customer(const char* name) { return h.world().create_object(name); }
};

TEST_F(ConsumerWaitingTextTest, NeedsStrictlyMoreThanTheLimitWhileHerding) {
    eng::SceneObject& c = Customer("Client-01");
    ConsumerSpawner::OnConsumerSpawned.raise(&c);
    PlayerAreaChanger::OnEnterHerdingArea.raise();
    h.run_seconds(10.0);
    // Exactly the limit (to the frame) does not count; the next physics step past it does.
    EXPECT_FALSE(indicator->active_self());
    EXPECT_FALSE(text->hasCustomerWaiting);
    // Three more frames of 0.02 s take the wait past the limit of 10 s.
    h.run_seconds(0.06);
    EXPECT_TRUE(text->hasCustomerWaiting);
    EXPECT_TRUE(indicator->active_self());
}

TEST_F(ConsumerWaitingTextTest, StaysOnAfterTheCustomerIsServedUntilTheManagementAreaIsEntered) {
    eng::SceneObject& c = Customer("Client-01");
    ConsumerSpawner::OnConsumerSpawned.raise(&c);
    h.run_seconds(11.0);
    EXPECT_FALSE(indicator->active_self());  // not herding: nothing is checked
    PlayerAreaChanger::OnEnterHerdingArea.raise();
    EXPECT_TRUE(indicator->active_self());  // checked at once on entering
    ConsumerSpawner::OnConsumerFull.raise(&c);
    // Serving the customer empties the list and clears the flag, but does not hide the indicator;
    // entering the management area does that.
    h.run_seconds(1.0);
    EXPECT_TRUE(text->waitingCustomers.empty());
    EXPECT_FALSE(text->hasCustomerWaiting);
    EXPECT_TRUE(indicator->active_self());
    PlayerAreaChanger::OnEnterManagementArea.raise();
    EXPECT_FALSE(indicator->active_self());
    EXPECT_FALSE(text->isOnHerdingArea);
    PlayerAreaChanger::OnEnterHerdingArea.raise();
    h.run_seconds(1.0);
    EXPECT_FALSE(indicator->active_self());
}

TEST_F(ConsumerWaitingTextTest, KeepsTheFirstArrivalTimeAndForgetsDestroyedCustomers) {
    eng::SceneObject& c = Customer("Client-01");
    ConsumerSpawner::OnConsumerSpawned.raise(&c);
    h.run_seconds(6.0);
    ConsumerSpawner::OnConsumerSpawned.raise(&c);  // announced again: still counted from the first time
    ASSERT_EQ(text->waitingCustomers.size(), 1u);
    PlayerAreaChanger::OnEnterHerdingArea.raise();
    // The wait is now 6.0 + 4.1 = 10.1 s from the first announcement. Had the second one restarted
    // it, 4.1 s would not reach the limit.
    h.run_seconds(4.1);
    EXPECT_TRUE(indicator->active_self());

    PlayerAreaChanger::OnEnterManagementArea.raise();
    // No full event is raised here, so the entry has to go because its object no longer exists.
    h.world().destroy(c);
    h.step();
    PlayerAreaChanger::OnEnterHerdingArea.raise();
    h.run_seconds(0.1);
    EXPECT_FALSE(indicator->active_self());
    EXPECT_TRUE(text->waitingCustomers.empty());
}

TEST_F(ConsumerWaitingTextTest, ListensOnlyWhileEnabled) {
    text->set_enabled(false);
    eng::SceneObject& c = Customer("Client-01");
    ConsumerSpawner::OnConsumerSpawned.raise(&c);
    PlayerAreaChanger::OnEnterHerdingArea.raise();
    EXPECT_TRUE(text->waitingCustomers.empty());
    EXPECT_FALSE(text->isOnHerdingArea);
    // A direct call still works while the component is disabled, since only the event handling
    // depends on being enabled.
    text->SetActiveConsumerWaitingText(true);
    EXPECT_TRUE(indicator->active_self());
}

}  // namespace
