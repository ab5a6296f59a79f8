// Vibration patterns played by name through the vibrator, on the engine's haptics recorder.
#include "haptics/tarn_haptics_vibrator.h"

#include <gtest/gtest.h>

#include "engine/data/asset_database.h"
#include "engine/haptics/haptics.h"
#include "engine/haptics/recorder.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/platform/prefs.h"
#include "engine/testing/harness.h"
#include "haptics/haptics_button.h"
#include "haptics/vibration_test_manager.h"
#include "haptics/vibrations.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "support/temp_folder.h"

namespace {

using namespace TarnHaptics;
namespace hx = eng::haptics;

// Sets up one active vibrator whose database holds a single pattern, and counts what reaches the
// haptics recorder. Member order matters: `db` is built from the world inside `h`, so `h` must be
// declared first, and it is then also destroyed after `db`.
struct VibratorTest : ::testing::Test {
    test_support::TempFolder dir;
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    TarnHapticsVibrator* vibrator = nullptr;

    void SetUp() override {
        // Preferences such as the haptics switch go to a temporary folder, so a stored choice does
        // not come from or leak into another place.
        eng::set_persistent_data_path(dir.path());
        // The database refers to the tap asset by its id `tap`, while the tests play it by its
        // name, `Vibration_Tap`.
        db.load_texts(
            {{"tap.json", R"({"id": "tap", "type": "TarnHaptics.VibrationDataAsset", "name": "Vibration_Tap",
                          "fields": {"data": {"type": "Haptics", "mode": "Tap", "haptic": "LightImpact"}}})"},
             {"db.json", R"({"id": "db", "type": "TarnHaptics.VibrationDataDB", "name": "DB",
                          "fields": {"VibrationDataAssets": [{"$asset": "tap"}]}})"}});
        eng::SceneObject& o = h.world().create_object("Vibrator");
        // The object stays inactive until the database is assigned, so the vibrator does not
        // become active without one.
        o.set_active(false);
        vibrator = &o.add_component<TarnHapticsVibrator>();
        vibrator->vibrationDataDB = db.get<VibrationDataDB>("db");
        o.set_active(true);
        // The recorder is reached through a global function, so it is emptied here to let each
        // test count from zero.
        hx::recorder().clear();
    }
    void TearDown() override { eng::prefs::wait_until_written(); }
    std::uint64_t Taps() const { return hx::recorder().total(); }
};

TEST_F(VibratorTest, APatternPlaysByNameAndAMissingNameIsReported) {
    TarnHapticsVibrator::VibrateWithDB("Vibration_Tap", vibrator, false);
    EXPECT_EQ(hx::recorder().count(hx::Preset::light_impact), 1u);
    EXPECT_TRUE(h.log().contains("Haptics: Vibration_Tap"));
    TarnHapticsVibrator::VibrateWithDB("Nope", vibrator, false);
    EXPECT_TRUE(h.log().contains("Haptics: NoNope in VibrationDataDB!", eng::log::Level::error));
    // Still 1: the failed lookup added no tap to the one played above.
    EXPECT_EQ(Taps(), 1u);
}

TEST_F(VibratorTest, SwitchedOffNothingPlaysAndNothingIsLogged) {
    TarnHapticsVibrator::SetMustVibrate(false);
    TarnHapticsVibrator::VibrateWithDB("Vibration_Tap", vibrator, false);
    // A pattern passed directly obeys the same switch as one looked up by name.
    TarnHapticsVibrator::Vibrate(VibrationData{}, vibrator, false);
    EXPECT_EQ(Taps(), 0u);
    EXPECT_FALSE(h.log().contains("Haptics:"));
}

TEST_F(VibratorTest, ARateLimitedPatternPlaysOncePerInterval) {
    TarnHapticsVibrator::VibrateWithInterval("Vibration_Tap", vibrator, 0.5f);
    // No time has passed since the first call, so this one is dropped rather than queued.
    TarnHapticsVibrator::VibrateWithInterval("Vibration_Tap", vibrator, 0.5f);
    EXPECT_EQ(Taps(), 1u);
    // 0.6 s is longer than the 0.5 s interval, so the next call plays again and the total becomes
    // 2.
    h.run_seconds(0.6);
    TarnHapticsVibrator::VibrateWithInterval("Vibration_Tap", vibrator, 0.5f);
    EXPECT_EQ(Taps(), 2u);
}

TEST_F(VibratorTest, TransientTapsAreClampedToTheirRange) {
    // Intensity 0 is raised to 0.01 and sharpness 2 is lowered to 1, so the lower bound for
    // intensity is not zero.
    TarnHapticsVibrator::TransientVibration(0, 2, false, vibrator);
    ASSERT_NE(hx::recorder().last(), nullptr);
    EXPECT_FLOAT_EQ(hx::recorder().last()->haptic.intensity, 0.01f);
    EXPECT_FLOAT_EQ(hx::recorder().last()->haptic.sharpness, 1.0f);
}

TEST_F(VibratorTest, MultipleTapsFallOnEveryIntervalOfFrames) {
    // Three taps, five frames apart. The temporary object is gone at the end of this statement,
    // yet the taps still arrive, so the running sequence must not depend on it staying alive.
    MultipleVibration(HapticTypes::HeavyImpact, vibrator, false, 3, 5).StartVibration();
    std::vector<int> at;
    for (int frame = 1; frame <= 20; ++frame) {
        const auto before = Taps();
        h.step();
        if (Taps() > before) at.push_back(frame);
    }
    // The first tap comes after a full interval, not at once, and the frames from 16 to 20 show
    // that no fourth follows.
    EXPECT_EQ(at, (std::vector<int>{5, 10, 15}));
}

TEST_F(VibratorTest, AContinuousBuzzTapsEveryFrameForItsDuration) {
    ContinuousVibration buzz(0.5f, 0.5f, vibrator, false, 0.2f, 1);
    buzz.StartVibration();
    // Running for 0.5 s goes well past the 0.2 s duration, so the buzz has to stop by itself. At
    // 30 frames a second 0.2 s is 6 taps, and the bounds allow one either way for rounding at the
    // ends.
    h.run_seconds(0.5);
    EXPECT_FALSE(buzz.Running());
    EXPECT_GE(Taps(), 5u);
    EXPECT_LE(Taps(), 7u) << "0.2 s at 30 frames a second";
    hx::recorder().clear();
    ContinuousVibration(HapticTypes::LightImpact, vibrator, false, 0, 1).StartVibration();
    h.step(3);
    EXPECT_EQ(Taps(), 0u) << "no duration, no tap";
}

TEST_F(VibratorTest, AVibrationWithoutHostIsReportedAndDoesNotStart) {
    MultipleVibration(HapticTypes::LightImpact, nullptr, false, 2, 1).StartVibration();
    // Two taps one frame apart would have fallen within these five frames had the sequence
    // started.
    h.step(5);
    EXPECT_EQ(Taps(), 0u);
    EXPECT_TRUE(h.log().contains("[MultipleVibration] has no host component", eng::log::Level::error));
}

TEST_F(VibratorTest, ALaterVibratorReplacesTheFirst) {
    auto& second = h.world().create_object("Second").add_component<TarnHapticsVibrator>();
    h.step();
    EXPECT_EQ(TarnHapticsVibrator::Instance(), &second);
}

TEST_F(VibratorTest, TheSettingsButtonSwitchesHapticsAndTheChoiceIsKept) {
    eng::SceneObject& o = h.world().create_object("Button");
    auto& button = o.add_component<HapticsButton>();
    h.step();
    button.Click();
    EXPECT_FALSE(TarnHapticsVibrator::MustVibrate());
    EXPECT_TRUE(h.log().contains("Haptics OFF"));
    // The fallback passed here is 1, so reading 0 proves that the click stored the choice.
    EXPECT_EQ(eng::prefs::get_int(HapticsButton::prefKey, 1), 0);
    // Next time the game starts, haptics are still off.
    auto& again = h.world().create_object("Again").add_component<HapticsButton>();
    // The static switch is turned on after the button is added but before the step, so the `false`
    // seen afterwards comes from the new button applying the stored 0.
    TarnHapticsVibrator::SetMustVibrate(true);
    h.step();
    EXPECT_FALSE(again.hapticsOn);
    EXPECT_FALSE(TarnHapticsVibrator::MustVibrate());
    again.Click();
    EXPECT_TRUE(TarnHapticsVibrator::MustVibrate());
    // The recorder has not been cleared since set-up, so a count of 1 also means that switching
    // off gave no vibration.
    EXPECT_EQ(hx::recorder().count(hx::Kind::vibration), 1u) << "switching on vibrates once as feedback";
}

// The test screen: its controls' values become the pattern it plays.
TEST_F(VibratorTest, TheTestScreenPlaysThePatternItsControlsSetUp) {
    eng::SceneObject& screen = h.world().create_object("VibrationTest");
    const auto slider = [&](const char* name, float value) {
        auto& s = h.world().create_object(name, &screen.transform()).add_component<eng::ui::Slider>();
        s.max_value = 20;
        s.value = value;
        return &s;
    };
    // The screen is inactive while its controls are wired up, so the manager first runs with its
    // slider and label pointers set.
    screen.set_active(false);
    auto& test = screen.add_component<VibrationTestManager>();
    test.mode = slider("Mode", 2);  // Multiple
    test.type = slider("Type", 0);
    test.hapticType = slider("Preset", 6.7f);  // HeavyImpact: whole numbers are truncated
    test.tapAmount = slider("Amount", 3);
    test.tapInterval = slider("Interval", 2);
    test.modeText = &h.world().create_object("ModeText", &screen.transform()).add_component<eng::ui::TextLabel>();
    screen.set_active(true);
    h.step();
    EXPECT_EQ(test.vibration.multipleInterval, 2);
    EXPECT_EQ(test.vibration.continuousInterval, 2) << "one interval for both repeating modes";
    EXPECT_EQ(test.modeText->text, "mode: Multiple");
    test.Vibrate();
    // Three taps at an interval of 2 fall on frames 2, 4 and 6, so seven steps cover them.
    h.step(7);
    EXPECT_EQ(hx::recorder().count(hx::Preset::heavy_impact), 3u);

    test.SetMode(0);
    test.SetType(1);
    test.SetIntensity(2);
    test.Vibrate();
    // Checked without a step in between: a single tap is played during the call, unlike the
    // repeating modes.
    EXPECT_EQ(hx::recorder().count(hx::Kind::transient), 1u) << "a transient tap, its intensity clamped";
    h.step();
    EXPECT_EQ(test.modeText->text, "mode: Tap");
}

}  // namespace

