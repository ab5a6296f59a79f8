// Sound and vibration for the game's events: the audio manager's one-shots and loops, the haptics
// manager's taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/coin_spawner.h"
#include "economy/tile.h"
#include "economy/tile_bought_type.h"
#include "economy/tile_buyer.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/data/asset_database.h"
#include "engine/haptics/haptics.h"
#include "engine/haptics/recorder.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "engine/testing/harness.h"
#include "game/audio_manager.h"
#include "game/camera_manager.h"
#include "game/haptics_manager.h"
#include "game/player_area_changer.h"
#include "haptics/tarn_haptics_vibrator.h"
#include "support/temp_folder.h"

namespace {

using namespace Tarnwick::Woldkeep;
namespace hx = eng::haptics;

// Pairs of file name and JSON text, loaded in one call by SetUp. The vibration database refers to
// the two taps by their ids, and the tests fetch clips, taps and tile types by id too, so renaming
// an id here means changing those lookups as well.
const char* kAssets[][2] = {
    {"tap.json", R"({"id": "light", "type": "TarnHaptics.VibrationDataAsset", "name": "Vibration_LightTap",
       "fields": {"data": {"mode": "Tap", "haptic": "LightImpact"}}})"},
    {"heavy.json", R"({"id": "heavy", "type": "TarnHaptics.VibrationDataAsset", "name": "Vibration_HeavyTap",
       "fields": {"data": {"mode": "Tap", "haptic": "HeavyImpact"}}})"},
    {"db.json", R"({"id": "db", "type": "TarnHaptics.VibrationDataDB", "name": "DB",
       "fields": {"VibrationDataAssets": [{"$asset": "light"}, {"$asset": "heavy"}]}})"},
    {"coin.json",
     R"({"id": "coin", "type": "Engine.Audio.AudioClip", "name": "Coin", "fields": {"duration": 0.1}})"},
    {"baah.json",
     R"({"id": "baah", "type": "Engine.Audio.AudioClip", "name": "Baah", "fields": {"duration": 1}})"},
    {"expansion.json",
     R"({"id": "expansion", "type": "Tarnwick.ForgewellFramework.TileBoughtType", "name": "Expansion"})"},
    {"other.json",
     R"({"id": "other", "type": "Tarnwick.ForgewellFramework.TileBoughtType", "name": "Other"})"}};

// Puts both managers on one object with their sources, clips and taps wired by hand. Tests then
// raise the game's static events and read the outcome from three places: the sounds list, the
// haptics recorder and the audio record.
struct FeedbackManagers : ::testing::Test {
    // Declared first and therefore destroyed last, so the folder outlives the world and the
    // database.
    test_support::TempFolder dir;
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    AudioManager* audio = nullptr;
    HapticsManager* haptics = nullptr;
    eng::audio::AudioSource* baah = nullptr;
    std::vector<std::string> sounds;

    void SetUp() override {
        // Set before the managers exist, so the preferences they use belong to this test's own
        // folder and not to an earlier run.
        eng::set_persistent_data_path(dir.path());
        std::vector<std::pair<std::string, std::string>> texts;
        for (auto& a : kAssets)
            texts.emplace_back(a[0], a[1]);
        db.load_texts(texts);
        eng::SceneObject& o = h.world().create_object("Feedback");
        // The object stays inactive while its components are added and wired, and is switched on
        // at the end, so they become active with their references in place.
        o.set_active(false);
        auto& main = o.add_component<eng::audio::AudioSource>();
        eng::SceneObject& b = h.world().create_object("Baah", &o.transform());
        // The bleating has a looping source of its own, apart from the main one, so a test can ask
        // whether it alone is playing.
        baah = &b.add_component<eng::audio::AudioSource>();
        baah->clip = db.get<eng::audio::AudioClip>("baah");
        baah->loop = true;
        auto& vibrator = o.add_component<TarnHaptics::TarnHapticsVibrator>();
        vibrator.vibrationDataDB = db.get<TarnHaptics::VibrationDataDB>("db");
        audio = &o.add_component<AudioManager>();
        audio->mainSource = &main;
        audio->sheepBaahSource = baah;
        audio->coin = db.get<eng::audio::AudioClip>("coin");
        // The same clip three times is enough, because the bark test looks at the index and not at
        // the sound.
        for (int i = 0; i < 3; ++i)
            audio->dogBark.emplace_back(db.get<eng::audio::AudioClip>("coin"));
        haptics = &o.add_component<HapticsManager>();
        haptics->lightTap = db.get<TarnHaptics::VibrationDataAsset>("light");
        haptics->heavyTap = db.get<TarnHaptics::VibrationDataAsset>("heavy");
        haptics->farmExpansionType = db.get<Tarnwick::ForgewellFramework::TileBoughtType>("expansion");
        o.set_active(true);
        AudioManager::OnAnySoundPlayed.add([this](const char* s) { sounds.emplace_back(s); });
        // Lets the managers run a frame, then drops any vibration recorded during start-up so that
        // each test counts from zero.
        h.step();
        hx::recorder().clear();
    }
    // Runs before the fixture's members are destroyed, so pending preference writes finish while
    // the temporary folder still exists.
    void TearDown() override { eng::prefs::wait_until_written(); }
};

TEST_F(FeedbackManagers, TheManagementAreaSilencesTheBleatingAndTheHerdingAreaRestartsIt) {
    PlayerAreaChanger::OnEnterHerdingArea.raise();
    EXPECT_TRUE(baah->is_playing());
    PlayerAreaChanger::OnEnterManagementArea.raise();
    EXPECT_FALSE(baah->is_playing());
    // Taken while the bleating is silent; one more play after re-entering shows a fresh start
    // rather than a resumed loop.
    const int plays = eng::audio::record().plays;
    PlayerAreaChanger::OnEnterHerdingArea.raise();
    EXPECT_TRUE(baah->is_playing());
    EXPECT_EQ(eng::audio::record().plays, plays + 1) << "the bleating starts again from its start";
    // One entry for each time the herding area is entered; the management area adds none.
    EXPECT_EQ(sounds, (std::vector<std::string>{"sheepBaah", "sheepBaah"}));
}

TEST_F(FeedbackManagers, ACollectedCoinSoundsAndTapsLightly) {
    // Both events of a coin's way to the player are raised, yet together they give one sound and
    // one light tap.
    CoinSpawner::OnCoinGrabbed.raise();
    CoinSpawner::OnCoinGotToPlayer.raise();
    EXPECT_EQ(sounds, std::vector<std::string>{"coin"});
    EXPECT_EQ(hx::recorder().count(hx::Preset::light_impact), 1u);
}

TEST_F(FeedbackManagers, ABarkPlaysOneOfItsClipsNeverOnePastTheEnd) {
    // The index is random, so many draws are needed. If 3 came up one time in four, 200 draws
    // would miss it with a chance of 0.75^200, about 1e-25.
    for (int i = 0; i < 200; ++i) {
        const int index = audio->BarkIndex();
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
    }
}

TEST_F(FeedbackManagers, OnlyATileOfTheFarmExpansionTypeVibrates) {
    eng::SceneObject& t = h.world().create_object("Tile");
    auto& tile = t.add_component<Tarnwick::ForgewellFramework::Tile>();
    tile.boughtType = db.get<Tarnwick::ForgewellFramework::TileBoughtType>("other");
    // The event is raised directly with a hand-made tile, so no purchase takes place; the bought
    // type alone decides whether the heavy tap plays.
    Tarnwick::ForgewellFramework::TileBuyer::OnAnyTileBought.raise(&tile);
    EXPECT_EQ(hx::recorder().total(), 0u);
    tile.boughtType = db.get<Tarnwick::ForgewellFramework::TileBoughtType>("expansion");
    Tarnwick::ForgewellFramework::TileBuyer::OnAnyTileBought.raise(&tile);
    EXPECT_EQ(hx::recorder().count(hx::Preset::heavy_impact), 1u);
}

TEST_F(FeedbackManagers, WithHapticsOffSoundsStillPlayButNothingVibrates) {
    // The switch affects vibration alone: the same two events as in the coin test still give the
    // coin sound, but the recorder stays empty.
    TarnHaptics::TarnHapticsVibrator::SetMustVibrate(false);
    CoinSpawner::OnCoinGrabbed.raise();
    CoinSpawner::OnCoinGotToPlayer.raise();
    EXPECT_EQ(sounds, std::vector<std::string>{"coin"});
    EXPECT_EQ(hx::recorder().total(), 0u);
}

TEST_F(FeedbackManagers, TheMasterVolumeIsKeptForTheNextRun) {
    audio->SetMasterVolume(0.3f);
    EXPECT_FLOAT_EQ(eng::audio::master_volume(), 0.3f);
    // The fallback of 1 differs from the saved 0.3, so a missing key would fail the check.
    EXPECT_FLOAT_EQ(eng::prefs::get_float(AudioManager::volumeKey, 1), 0.3f);
    // Resets the engine's volume without touching the saved preference, so the 0.3 seen below must
    // have been restored by the new manager, which stands for the next run.
    eng::audio::set_master_volume(1);
    h.world().create_object("Again").add_component<AudioManager>();
    EXPECT_FLOAT_EQ(eng::audio::master_volume(), 0.3f);
}

}  // namespace

namespace {

using namespace Tarnwick::Woldkeep;

// The manager sits on the rig and the cameras on its children, so switching a camera object off
// leaves the manager active and listening.
TEST(CameraManagerTest, CrossingTheAreasSwitchesBetweenTheTwoCameras) {
    eng::testing::Harness h;
    eng::SceneObject& rig = h.world().create_object("Rig");
    auto& brain = rig.add_component<eng::camera::CameraBrain>();
    eng::SceneObject& m = h.world().create_object("Management", &rig.transform());
    auto& management = m.add_component<eng::camera::VirtualCamera>();
    eng::SceneObject& hc = h.world().create_object("Herding", &rig.transform());
    auto& herding = hc.add_component<eng::camera::VirtualCamera>();
    // Starts with the management camera as the one active camera, so entering the herding area has
    // to change both objects.
    hc.set_active(false);
    auto& manager = rig.add_component<CameraManager>();
    manager.brain = &brain;
    manager.managementCamera = &management;
    manager.herdingCamera = &herding;
    h.step();
    PlayerAreaChanger::OnEnterHerdingArea.raise();
    // The brain is read after a frame, which gives it time to pick up the newly active camera.
    h.step();
    EXPECT_TRUE(hc.active_self());
    EXPECT_FALSE(m.active_self());
    EXPECT_EQ(brain.live_camera(), &herding);
    PlayerAreaChanger::OnEnterManagementArea.raise();
    h.step();
    EXPECT_TRUE(m.active_self());
    EXPECT_FALSE(hc.active_self());
    EXPECT_EQ(brain.live_camera(), &management);
}

}  // namespace
