// The coin counter and the screen effects that celebrate a gain.
#include "economy/currency_hud.h"

#include <gtest/gtest.h>

#include <string>

#include "economy/currency.h"
#include "economy/coin_collected_on_ui.h"
#include "economy/currency_ui_2d_explosion.h"
#include "economy/currency_ui_flying_coins.h"
#include "economy/currency_ui_text_punch.h"
#include "engine/data/asset_database.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "support/temp_folder.h"

namespace {

using Tarnwick::Bank::Currency;
using Tarnwick::ForgewellFramework::CoinUI::CoinCollectedOnUI;
using Tarnwick::ForgewellFramework::CoinUI::CurrencyHUD;
using Tarnwick::ForgewellFramework::CoinUI::CurrencyUIFlyingCoins;
using Tarnwick::ForgewellFramework::CoinUI::CurrencyUI2DExplosion;
using Tarnwick::ForgewellFramework::CoinUI::CurrencyUITextPunch;

// Adds a T to `o` configured by `set` before its creation hooks run.
template <class T, class F>
T& Configured(eng::SceneObject& o, F set) {
    // Components on an inactive object do not get their creation hooks yet, so the fields can be
    // filled in first. The object ends up active whatever its state was before the call.
    o.set_active(false);
    T& c = o.add_component<T>();
    set(c);
    o.set_active(true);
    return c;
}

struct CurrencyHudTest : ::testing::Test {
    test_support::TempFolder dir;
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    Currency* coins = nullptr;
    CurrencyHUD* hud = nullptr;
    eng::ui::TextLabel* text = nullptr;
    // Increases reported by OnCurrencyAdd, in the order they came.
    std::vector<int> added;

    void SetUp() override {
        eng::set_persistent_data_path(dir.path());
        db.load_texts(
            {{"coins.json", R"({"id": "coins", "type": "Tarnwick.Bank.Currency", "name": "Coins"})"}});
        coins = db.get<Currency>("coins");
    }
    void TearDown() override { eng::prefs::wait_until_written(); }

    // A counter (animation 1 s) over a balance of `start`.
    void Make(int start, bool hideWhenEmpty) {
        // The balance is set before the counter exists, so the counter starts from it instead of
        // seeing a gain.
        coins->SetCurrentValue(start);
        eng::SceneObject& canvas = h.world().create_object("Canvas");
        eng::SceneObject& o = h.world().create_object("Counter", &canvas.transform());
        o.add_component<eng::ui::RectTransform>();
        eng::SceneObject& label = h.world().create_object("Amount", &o.transform());
        text = &label.add_component<eng::ui::TextLabel>();
        eng::SceneObject& icon = h.world().create_object("Icon", &o.transform());
        auto& image = icon.add_component<eng::ui::Image>();
        hud = &Configured<CurrencyHUD>(o, [&](CurrencyHUD& c) {
            c.currency = coins;
            c.currencyText = text;
            c.image = &image;
            c.hideWhenEmptyCurrency = hideWhenEmpty;
            c.punchTarget = &o;
        });
        // Subscribed after the counter has been activated, so the list holds increases announced
        // from here on.
        hud->OnCurrencyAdd.add([this](int n) { added.push_back(n); });
        h.step();
    }
};

TEST_F(CurrencyHudTest, ShowsTheBalanceFromTheFirstFrameAndIsWhereGainsFlyTo) {
    Make(42, true);
    EXPECT_EQ(text->text, "42");
    // The counter registers its icon as the currency's on-screen end point, which is where gain
    // effects send their coins.
    EXPECT_EQ(coins->UITransform.get(), &hud->image->scene_object());
}

TEST_F(CurrencyHudTest, AHiddenCounterShowsItsFirstCoinsAtOnceWithoutCounting) {
    Make(0, true);
    EXPECT_FALSE(hud->scene_object().active_self());
    // No frame runs between the gain and the checks, so the counter must react inside the change
    // notification itself: it appears and jumps straight to 120.
    coins->Gain(120);
    EXPECT_TRUE(hud->scene_object().active_self());
    EXPECT_EQ(text->text, "120");
}

TEST_F(CurrencyHudTest, CountsUpOverTheAnimationTimeAndAnnouncesTheIncrease) {
    Make(50, true);
    coins->Gain(30);
    // The announcement carries the difference, 80 - 50 = 30, and comes before the number on screen
    // starts moving.
    ASSERT_EQ(added, std::vector<int>{30});
    h.run_seconds(0.1);
    EXPECT_GT(hud->punchTarget->transform().local_scale().x, 1.0f) << "the counter punches when coins arrive";
    // About 0.5 s of the 1 s count has now passed, so the text must lie strictly between 50 and
    // 80. Exact values are not checked, as they depend on the easing and the frame length.
    h.run_seconds(0.4);
    const int halfway = std::stoi(text->text);
    EXPECT_GT(halfway, 50);
    EXPECT_LT(halfway, 80);
    // The total is about 1.1 s, past the end of the count, so both the text and the punch scale
    // must have settled exactly.
    h.run_seconds(0.6);
    EXPECT_EQ(text->text, "80");
    EXPECT_FLOAT_EQ(hud->punchTarget->transform().local_scale().x, 1.0f);

    coins->Spend(30);
    // The list still holds the one entry from the gain; the spend added nothing.
    EXPECT_EQ(added, std::vector<int>{30}) << "a fall is not announced as an increase";
    h.run_seconds(1.1);
    EXPECT_EQ(text->text, "50");
}

TEST_F(CurrencyHudTest, CountingDownToZeroHidesTheCounterWhenItReachesZero) {
    Make(10, true);
    coins->Spend(10);
    // The balance is already 0 here, but the counter must stay up while the number is still
    // counting down. Hiding on the balance instead of the displayed value would fail the next
    // check.
    h.step();
    EXPECT_TRUE(hud->scene_object().active_self());
    h.run_seconds(1.1);
    EXPECT_FALSE(hud->scene_object().active_self());
}

TEST_F(CurrencyHudTest, ARefusedPaymentShowsTheBadgeAndShakesForAWhile) {
    // The counter starts at zero and must stay visible for the shake to be seen, so hiding when
    // empty is turned off.
    Make(0, false);
    eng::SceneObject& badge = h.world().create_object("Badge", &hud->transform());
    hud->refusedBadge = &badge;
    hud->refusedTime = 0.5f;
    hud->Refuse();
    // A few frames are run so that the shake has moved the counter away from x = 0.
    h.step(3);
    EXPECT_TRUE(badge.active_self());
    EXPECT_NE(hud->get_component<eng::ui::RectTransform>()->anchored_position.x, 0.0f);
    // This outlasts the 0.5 s of refusedTime, after which the counter must be back at its resting
    // position, not left at the last shake offset.
    h.run_seconds(0.6);
    EXPECT_FALSE(badge.active_self());
    EXPECT_FLOAT_EQ(hud->get_component<eng::ui::RectTransform>()->anchored_position.x, 0.0f);
}

TEST(CurrencyUI2DExplosionTest, OneSpritePerValuePerSpriteWithinItsBounds) {
    eng::testing::Harness h;
    auto& e = h.world().create_object("Explosion").add_component<CurrencyUI2DExplosion>();
    struct Case {
        // With the default settings, 25 gives 2 because the division by 10 rounds down. 5 and 0
        // would give none but are raised to 1, and 10000 would give 1000 but is capped at 50.
        int value, sprites;
    } cases[] = {{5, 1}, {10, 1}, {25, 2}, {10000, 50}, {0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(e.SpriteCount(c.value), c.sprites) << c.value;
    // A zero divisor must fall back to a single sprite instead of dividing by zero.
    e.valuePerSprite = 0;
    EXPECT_EQ(e.SpriteCount(500), 1);
}

TEST(CurrencyUITextPunchTest, PunchesWithinOnePunchAddUp) {
    eng::testing::Harness h;
    eng::SceneObject& o = h.world().create_object("Punch");
    eng::SceneObject& holder = h.world().create_object("Holder", &o.transform());
    auto& label = holder.add_component<eng::ui::TextLabel>();
    // The component sits on the parent and hides the child holder, so hiding the label does not
    // switch off the component that has to show it again.
    auto& punch = Configured<CurrencyUITextPunch>(o, [&](CurrencyUITextPunch& p) {
        p.holder = &holder;
        p.valueText = &label;
    });
    h.step();
    EXPECT_FALSE(holder.active_self());
    punch.PlayPunch(10, "COIN");
    h.step();
    // The first punch is still showing, so the values add up: 10 + 5 = 15.
    punch.PlayPunch(5, "COIN");
    EXPECT_EQ(label.text, "<sprite=\"COIN\"> +15");
    EXPECT_TRUE(holder.active_self());
    h.run_seconds(1.1);
    // -1 marks that no punch is running. A leftover 15 here would make the next punch read +18
    // instead of +3.
    EXPECT_EQ(punch.currentValue, -1);
    EXPECT_FALSE(holder.active_self());
    punch.PlayPunch(3, "coin");
    EXPECT_EQ(label.text, "<sprite=\"coin\"> +3") << "a new punch starts from its own value";
}

// A stream on an overlay canvas whose coin template has one image; flights last 0.5 s.
struct FlyingCoinsTest : ::testing::Test {
    eng::testing::Harness h;
    CurrencyUIFlyingCoins* stream = nullptr;
    int arrived = 0;

    void Make(int slots) {
        eng::SceneObject& canvas = h.world().create_object("Canvas");
        canvas.add_component<eng::ui::Canvas>();
        canvas.add_component<eng::ui::RectTransform>();
        eng::SceneObject& fx = h.world().create_object("FX");
        fx.add_component<eng::ui::RectTransform>();
        eng::SceneObject& coin = h.world().create_object("Coin", &fx.transform());
        coin.add_component<eng::ui::RectTransform>();
        coin.add_component<eng::ui::Image>().sprite = "coin";
        // The template is switched off so that it is not itself seen as a coin; the stream has to
        // work from an inactive one.
        fx.set_active(false);
        eng::SceneObject& target = h.world().create_object("Target", &canvas.transform());
        target.add_component<eng::ui::RectTransform>();
        stream = &Configured<CurrencyUIFlyingCoins>(target, [&](CurrencyUIFlyingCoins& s) {
            s.flyingCoinsFXTemplate = &fx;
            // Both keys hold 0.5, so the curve is flat and a flight lasts 0.5 s whatever value it
            // is read at.
            s.lifeTimeCurve.keys = {{0, 0.5f}, {10000, 0.5f}};
            // Ten coins a second means one leaves every 0.1 s, which the timings in the tests
            // below rely on.
            s.emissionRate = 10;
            s.maxCoins = slots;
        });
        // The event is static, so this counts arrivals from whichever stream raises it.
        CurrencyUIFlyingCoins::OnCoinArrived.add([this] { ++arrived; });
        h.step();
    }
};

TEST_F(FlyingCoinsTest, AStreamFliesOneCoinPerUnitAndCallsBackWhenTheFirstArrive) {
    Make(8);
    bool called = false;
    // The call names no stream: the static function has to find the one created in Make.
    CurrencyUIFlyingCoins::PlayAnimationUI(3, {200, 100}, [&] { called = true; });
    EXPECT_FLOAT_EQ(stream->EmissionTime(3), 0.3f);
    h.step();
    EXPECT_EQ(stream->CoinsInFlight(), 1) << "the first coin leaves at once";
    // The coins leave at about 0, 0.1 and 0.2 s and the first lands at about 0.5 s, so at 0.4 s
    // three are in the air and the callback has not run.
    h.run_seconds(0.4);
    EXPECT_EQ(stream->CoinsInFlight(), 3);
    EXPECT_FALSE(stream->IsEmitting());
    EXPECT_FALSE(called);
    h.run_seconds(0.2);
    EXPECT_TRUE(called) << "after one flight";
    // At about 0.6 s the second coin is just landing too, so the exact count would depend on frame
    // timing.
    EXPECT_GE(arrived, 1);
    h.run_seconds(0.5);
    EXPECT_EQ(arrived, 3);
    EXPECT_EQ(stream->CoinsInFlight(), 0);
}

TEST_F(FlyingCoinsTest, StoppingEndsTheEmissionButLetsCoinsInFlightArriveAndAFullScreenDropsCoins) {
    Make(4);
    CurrencyUIFlyingCoins::PlayAnimationUI(100, {200, 100});
    h.run_seconds(0.35);
    EXPECT_EQ(stream->CoinsInFlight(), 4) << "no more coins than slots";
    stream->StopAll();
    // The last coin left before StopAll, so 0.6 s covers its 0.5 s flight and the slots are empty
    // again.
    h.run_seconds(0.6);
    EXPECT_EQ(stream->CoinsInFlight(), 0);
    EXPECT_EQ(arrived, 4);
    h.run_seconds(0.5);
    EXPECT_EQ(arrived, 4) << "a stopped stream emits nothing more";
}

TEST(CoinCollectedOnUITest, ShowsPlusTheValueWithAPopThenHidesAndCountsToThePlainValue) {
    eng::testing::Harness h;
    eng::SceneObject& o = h.world().create_object("Badge");
    eng::SceneObject& holder = h.world().create_object("Holder", &o.transform());
    auto& label = holder.add_component<eng::ui::TextLabel>();
    auto& badge = Configured<CoinCollectedOnUI>(o, [&](CoinCollectedOnUI& b) {
        b.holder = &holder;
        b.valueText = &label;
        b.showTime = 0.5f;
    });
    h.step();
    EXPECT_FALSE(badge.Showing());
    badge.ShowWithAnimation(7);
    h.step(2);
    EXPECT_TRUE(badge.Showing());
    EXPECT_EQ(label.text, "+7");
    EXPECT_GT(holder.transform().local_scale().x, 1.0f);
    // The second show comes about 0.3 s after the first, whose time would run out at 0.5 s. At 0.6
    // s the badge must still be up, and it goes once the second show's own time ends at about 0.8
    // s.
    h.run_seconds(0.3);
    badge.ShowWithAnimation(9);
    h.run_seconds(0.3);
    EXPECT_TRUE(badge.Showing()) << "each show keeps it up for its own time";
    h.run_seconds(0.3);
    EXPECT_FALSE(badge.Showing());

    // The plus sign stays while the number is running and is dropped at the end: halfway the text
    // starts with '+', and after 0.5 s it is the bare target value.
    badge.start_routine(badge.Count(10, 20, 0.5f));
    h.run_seconds(0.25);
    EXPECT_EQ(label.text.front(), '+');
    h.run_seconds(0.4);
    EXPECT_EQ(label.text, "20");
}

}  // namespace
