/*
 * Checks a currency pick-up: a touch by the object tagged Player credits the balance once, and
 * re-enabling the component arms it again. The fixture builds a scene with a bank holding 3 Gems,
 * a tagged herder, an untagged sheep and a Gem worth 2 with a child effect. Touches are raised by
 * calling the trigger handler directly, while the harness clock drives the delayed removal of the
 * pick-up.
 */
#include "economy/currency_collectable.h"

#include <gtest/gtest.h>

#include <string>

#include "economy/currency_manager.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/physics/collider.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "engine/testing/harness.h"
#include "support/temp_folder.h"

namespace {

using Tarnwick::ForgewellFramework::CurrencyManager;
using Tarnwick::ForgewellFramework::CoinUI::CurrencyCollectable;

struct CurrencyCollectableTest : ::testing::Test {
    test_support::TempFolder dir;
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    CurrencyCollectable* coin = nullptr;

    void SetUp() override {
        eng::set_persistent_data_path(dir.path());
        db.load_texts({{"scene.json", R"({"scene": "S", "objects": [
            {"name": "Bank", "components": [{"type": "Tarnwick.ForgewellFramework.CurrencyManager",
               "fields": {"startingCurrencies": [{"name": "Gems", "value": 3}]}}]},
            {"name": "Herder", "tag": "Player", "position": [10, 0, 0], "components": [{"type": "SphereCollider"}]},
            {"name": "Sheep", "position": [-10, 0, 0], "components": [{"type": "SphereCollider"}]},
            {"id": "gem", "name": "Gem", "components": [
               {"type": "SphereCollider", "fields": {"is_trigger": true}},
               {"type": "Tarnwick.ForgewellFramework.CoinUI.CurrencyCollectable", "fields": {
                  "currencyName": "Gems", "value": 2, "collectFX": {"$ref": "sparkle"}}}],
             "children": [{"id": "sparkle", "name": "Sparkle", "active": false}]}]})"}});
        db.build_scene("S");
        coin = h.world().find_first<CurrencyCollectable>();
        h.step();
    }
    // Pending preference writes must finish here, because the temporary folder is deleted when the
    // members are destroyed after TearDown.
    void TearDown() override { eng::prefs::wait_until_written(); }
    // Dereferences without a check, so the name must belong to a scene object that has a collider.
    eng::Collider& Collider(const char* name) { return *h.world().find_by_name(name)->get_component<eng::Collider>(); }
};

TEST_F(CurrencyCollectableTest, TouchedTwiceByTheHerderCreditsOnce) {
    EXPECT_TRUE(h.log().contains("[CurrencyCollectable] Gem has no anim", eng::log::Level::error));
    // The sheep has a collider but no Player tag, so the balance stays at 3.
    coin->on_trigger_enter(Collider("Sheep"));
    EXPECT_EQ(CurrencyManager::GetCurrencyValue("Gems"), 3);
    coin->on_trigger_enter(Collider("Herder"));
    coin->on_trigger_enter(Collider("Herder"));
    // A direct call is held back by the same guard as a second touch: 3 + 2 = 5, not 7 or 9.
    coin->Collect();
    EXPECT_EQ(CurrencyManager::GetCurrencyValue("Gems"), 5);

    eng::SceneObject* fx = h.world().find_by_name("Sparkle");
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->active_self());
    // The effect has been detached, so it does not depend on its former parent staying active.
    EXPECT_EQ(fx->transform().parent(), nullptr);
    // Removal falls between 0.4 s and 0.6 s after collection, and the effect goes by then too.
    h.run_seconds(0.4);
    EXPECT_NE(h.world().find_by_name("Gem"), nullptr);
    h.run_seconds(0.2);
    EXPECT_EQ(h.world().find_by_name("Gem"), nullptr);
    EXPECT_EQ(h.world().find_by_name("Sparkle"), nullptr);
}

TEST_F(CurrencyCollectableTest, EnablingAgainArmsIt) {
    coin->Collect();
    // Without this off and on, the second Collect would be ignored and the balance would stop at
    // 5; armed again, it reaches 3 + 2 + 2 = 7.
    coin->set_enabled(false);
    coin->set_enabled(true);
    coin->Collect();
    EXPECT_EQ(CurrencyManager::GetCurrencyValue("Gems"), 7);
}

}  // namespace
