/*
 * Checks a pick-up that pays coins after a touch, plays a visual transaction and then switches
 * itself off. The fixture extends the shared buying fixture with a Gift object, whose trigger
 * sender passes a touch on to the pick-up, and logs each started transaction as text. The tests
 * move the clock past the two delays and compare the balance with that log. They also cover
 * re-arming, changing the reward, a collector that disappears and missing references.
 */
#include "economy/gain_currency_on_trigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/buy_fixture.h"
#include "economy/transaction_type.h"
#include "economy/visual_transaction_variation.h"
#include "engine/core/world.h"

namespace {

using Tarnwick::Bank::Effects::VisualTransactionVariation;
using Tarnwick::ForgewellFramework::TransactionType;
using Tarnwick::Woldkeep::GainCurrencyOnTrigger;

// A pick-up of 4 coins hopping to the herder: paid 0.2 s after the touch, gone 1.5 s after it.
struct GainCurrencyOnTriggerTest : buy_test::BuyTest {
    GainCurrencyOnTrigger* pickUp = nullptr;
    std::vector<std::string> started;

    void SetUp() override {
        BuyTest::SetUp();
        Start(0, buy_test::ArcVisual(4, 0.3f, 0.4f), R"(
          {"id": "gift", "name": "Gift", "position": [3, 0, 0], "components": [
             {"type": "SphereCollider", "fields": {"is_trigger": true, "radius": 1}},
             {"type": "Tarnwick.ForgewellFramework.TriggerEventSender"},
             {"type": "Tarnwick.Woldkeep.GainCurrencyOnTrigger", "fields": {
                "currency": {"$asset": "coins"},
                "triggerEventSender": {"$ref": "gift", "component": "Tarnwick.ForgewellFramework.TriggerEventSender"},
                "visualTransaction": {"$asset": "visual"}, "transactionType": {"$asset": "reward"},
                "collectDelay": 0.2, "disableDelay": 1.5, "quantity": 4}}]})",
              {{"reward.json", R"({"id": "reward", "type": "Tarnwick.ForgewellFramework.TransactionType", "name": "Reward"})"}});
        pickUp = run->h.world().find_by_name("Gift")->get_component<GainCurrencyOnTrigger>();
        // The event is static, so the listener compares the variation with this pick-up's own
        // instance and logs "other" if it belongs to something else.
        GainCurrencyOnTrigger::OnAnyTransactionStarted.add(
            [this](VisualTransactionVariation* v, std::string currency, TransactionType* type) {
                started.push_back((v == pickUp->visualInstance.get() ? "own copy " : "other ") + currency + " " +
                                  (type ? type->name() : "none"));
            });
    }
    // Calls the sender directly, so a touch needs no movement or physics step and happens exactly
    // when the test wants it.
    void Touch() { pickUp->triggerEventSender->on_trigger_enter(Herder()); }
};

TEST_F(GainCurrencyOnTriggerTest, PaysOncePerEnableAndIsArmedAgainByEnabling) {
    ASSERT_TRUE(pickUp->visualInstance);
    // The pick-up plays a private copy, so state changed during play does not end up in the shared
    // asset.
    EXPECT_NE(pickUp->visualInstance.get(), pickUp->visualTransaction.get());
    Touch();
    Touch();
    run->h.run_seconds(0.15);
    EXPECT_TRUE(started.empty());  // waits for collectDelay
    // At about 1.15 s the payment is complete but the 1.5 s of disableDelay are not over. The next
    // 0.5 s brings the clock to 1.65 s and the object switches off.
    run->h.run_seconds(1.0);
    EXPECT_EQ(Coins(), 4);
    EXPECT_EQ(started, (std::vector<std::string>{"own copy Coins Reward"}));
    EXPECT_TRUE(pickUp->scene_object().active_self());
    run->h.run_seconds(0.5);
    EXPECT_FALSE(pickUp->scene_object().active_self());

    // Activating the object clears wasTriggered, so one more touch pays again: 4 + 4 = 8, with a
    // second entry in the log.
    pickUp->scene_object().set_active(true);
    EXPECT_FALSE(pickUp->wasTriggered);
    Touch();
    run->h.run_seconds(1.6);
    EXPECT_EQ(Coins(), 8);
    EXPECT_EQ(started.size(), 2u);
}

TEST_F(GainCurrencyOnTriggerTest, DisablingBeforeATouchKeepsItArmedAndSetRewardChangesThePayment) {
    // Switching off must remove the subscription and switching on must add it back. A leftover one
    // would show as a second entry in the log.
    pickUp->set_enabled(false);
    pickUp->set_enabled(true);  // one subscription only: a touch pays once
    // Replaces the quantity of 4 from the scene, so the touch pays 7.
    pickUp->SetReward(coinsAsset, 7);
    Touch();
    run->h.run_seconds(1.4);
    EXPECT_EQ(Coins(), 7);
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(GainCurrencyOnTriggerTest, CoinsFlyToTheCollectorEvenIfHeIsGoneBeforePayment) {
    auto& stranger = run->h.world().create_object("Stranger");
    auto& collider = stranger.add_component<eng::SphereCollider>();
    pickUp->triggerEventSender->on_trigger_enter(collider);
    // Destroyed straight after the touch, within the 0.2 s collectDelay, so the pick-up must not
    // rely on the collector still existing when it pays.
    run->h.world().destroy(stranger);
    run->h.run_seconds(1.4);
    EXPECT_EQ(Coins(), 4);
}

TEST_F(GainCurrencyOnTriggerTest, AMissingTemplateIsReported) {
    auto& bare = run->h.world().create_object("BareGift");
    // The object is already active, so the creation hooks run inside this call with the fields
    // still unset, and both errors are logged without a frame being run.
    bare.add_component<GainCurrencyOnTrigger>();
    EXPECT_TRUE(run->h.log().contains("[GainCurrencyOnTrigger] BareGift has no visualTransaction", eng::log::Level::error));
    EXPECT_TRUE(run->h.log().contains("[GainCurrencyOnTrigger] BareGift has no triggerEventSender", eng::log::Level::error));
}

}  // namespace
