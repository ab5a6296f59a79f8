/*
 * Checks the game manager through its static functions: counted pause requests, the frame rate
 * cap, the launch announcement, the list of traders and the shared config. The getters give 0,
 * null or an empty list while no manager exists. Tests add a manager with AddManager, except that
 * the config test builds one from scene text. The fixture counts the pause, unpause and launch
 * events.
 */
#include "foundation/game_manager.h"

#include <gtest/gtest.h>

#include "engine/data/asset_database.h"
#include "engine/data/fields.h"
#include "engine/testing/harness.h"
#include "engine/time/clock.h"
#include "foundation/general_config.h"
#include "foundation/master_volume.h"
#include "resources/resource_trader.h"

namespace {

using Tarnwick::ForgewellFramework::GameManager;
using Tarnwick::ForgewellFramework::GeneralConfig;
using Tarnwick::ForgewellFramework::ResourceTrader;

struct GameManagerTest : ::testing::Test {
    eng::testing::Harness h;
    int pauses = 0, unpauses = 0, launches = 0;
    // Subscribes before a manager exists, so that an announcement made on creation would be
    // counted too. The events are static while the listeners hold this, so they may be called only
    // during the fixture's life.
    void SetUp() override {
        GameManager::OnPauseGame.add([this] { ++pauses; });
        GameManager::OnUnpauseGame.add([this] { ++unpauses; });
        GameManager::OnGameLaunched.add([this] { ++launches; });
    }
    GameManager& AddManager(const char* name = "GameManager") {
        return h.world().create_object(name).add_component<GameManager>();
    }
};

TEST_F(GameManagerTest, PauseEventsFireOnTheFirstPauseAndOnReturnToZero) {
    AddManager();
    GameManager::RequestPauseGame();
    GameManager::RequestPauseGame();
    EXPECT_TRUE(GameManager::IsPaused());
    EXPECT_EQ(GameManager::PauseRequests(), 2);
    GameManager::RequestUnpauseGame();
    // One of the two requests is still open, so the game stays paused and nothing is announced
    // yet.
    EXPECT_EQ(unpauses, 0);
    GameManager::RequestUnpauseGame();
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(unpauses, 1);
    EXPECT_FALSE(GameManager::IsPaused());
    EXPECT_EQ(h.log().count(eng::log::Level::error), 0u);
}

TEST_F(GameManagerTest, UnbalancedUnpauseLogsClampsAndStillAnnounces) {
    AddManager();
    GameManager::RequestUnpauseGame();
    EXPECT_TRUE(h.log().contains("Requested game unpause more times than pause game - negative PauseRequests",
                                 eng::log::Level::error));
    EXPECT_EQ(GameManager::PauseRequests(), 0);
    // The count would be -1 but is put back to 0, and the unpause event fires all the same.
    EXPECT_EQ(unpauses, 1);
    GameManager::RequestPauseGame();
    EXPECT_EQ(pauses, 1);  // counting restarts from 0
}

TEST_F(GameManagerTest, CapsFrameRateOnCreationAndAnnouncesLaunchOnFirstFrame) {
    // Starts from another value, so that the 30 below can only come from the manager.
    eng::time::set_target_frame_rate(60);
    AddManager();
    EXPECT_EQ(eng::time::target_frame_rate(), 30);
    EXPECT_EQ(launches, 0);
    // Three frames but one launch: the announcement belongs to the first frame alone.
    h.step(3);
    EXPECT_EQ(launches, 1);
}

TEST_F(GameManagerTest, DuplicateNeitherCapsTheFrameRateNorAnnounces) {
    AddManager("First");
    h.step();
    // Undoes the first manager's cap, so that a second cap would show.
    eng::time::set_target_frame_rate(60);
    auto& dup = AddManager("Second");
    // The duplicate is marked for destruction while it is being created, before a frame runs.
    EXPECT_TRUE(dup.scene_object().is_pending_destroy());
    EXPECT_EQ(eng::time::target_frame_rate(), 60);
    h.step(2);
    EXPECT_EQ(launches, 1);
}

TEST_F(GameManagerTest, TradersRegisterOnTheirFirstFrameAndDestroyedOnesStayListed) {
    AddManager();
    auto& t1 = h.world().create_object("T1").add_component<ResourceTrader>();
    auto& t2 = h.world().create_object("T2").add_component<ResourceTrader>();
    // Creation alone does not register a trader; the step below does.
    EXPECT_TRUE(GameManager::ResourceTraders().empty());
    h.step();
    h.world().destroy(t1.scene_object());
    h.step();
    const auto& traders = GameManager::ResourceTraders();
    ASSERT_EQ(traders.size(), 2u);
    // The list holds handles. A destroyed trader leaves an entry that tests false, so the traders
    // after it keep their index and users must check each entry.
    EXPECT_FALSE(traders[0]);
    EXPECT_EQ(traders[1].get(), &t2);
}

TEST_F(GameManagerTest, WithoutManagerStaticsAreNeutral) {
    EXPECT_EQ(GameManager::PauseRequests(), 0);
    EXPECT_EQ(GameManager::GeneralConfig(), nullptr);
    EXPECT_TRUE(GameManager::ResourceTraders().empty());
}

TEST_F(GameManagerTest, GeneralConfigLoadsFromItsFileAndSetsTheMasterVolume) {
    eng::AssetDatabase db{h.world()};
    // The scene refers to the config by its id, cfg, not by its file name. Fields left out of the
    // text keep their defaults.
    db.load_texts({
        {"GameConfig.json", R"({"id": "cfg", "type": "Tarnwick.ForgewellFramework.GeneralConfig", "name": "GameConfig",
          "fields": {"gameVolume": 0.8, "transactionAcceleration": {"keys": [
            {"time": 0, "value": 1, "inTangent": 0, "outTangent": 0},
            {"time": 2, "value": 3, "inTangent": 0, "outTangent": 0}]}}})"},
        {"boot.json", R"({"scene": "Boot", "objects": [{"id": "gm", "name": "GameManager", "components": [
          {"type": "Tarnwick.ForgewellFramework.GameManager", "fields": {"generalConfig": {"$asset": "cfg"}}}]}]})"},
    });
    db.build_scene("Boot");
    GeneralConfig* cfg = GameManager::GeneralConfig();
    ASSERT_NE(cfg, nullptr);
    EXPECT_FLOAT_EQ(cfg->ResourceTradingInterval, 0.75f);  // default kept
    EXPECT_FLOAT_EQ(cfg->GameVolume(), 0.8f);
    EXPECT_FLOAT_EQ(cfg->transactionAcceleration.evaluate(2.0f), 3.0f);

    // Starts at a value that the test does not set, so a setter that was not called would show.
    // The setter below refers to this local, so it must not be called after the test.
    float applied = -1;
    Tarnwick::ForgewellFramework::InstallMasterVolumeSetter([&](float v) { applied = v; });
    cfg->SetGameVolume(0.25f);
    EXPECT_FLOAT_EQ(applied, 0.25f);
    EXPECT_FLOAT_EQ(cfg->GameVolume(), 0.25f);
    EXPECT_FLOAT_EQ(Tarnwick::ForgewellFramework::MasterVolume(), 0.25f);
}

}  // namespace
