/*
 * Checks that haptic requests are stored in a shared recorder and, when a device is set, passed on
 * to it as well. ListDevice takes the place of real hardware, so a test can compare what was
 * recorded with what was handed over. The totals hold only if a test begins with an empty
 * recorder, the state that reset_all() is shown to restore.
 */
#include "engine/haptics/haptics.h"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/haptics/recorder.h"
#include "engine/platform/static_registry.h"
#include "engine/testing/harness.h"

namespace {

using namespace eng::haptics;

/// A device that keeps what it is handed.
struct ListDevice final : Device {
    std::vector<Haptic> played;
    int initialised = 0;
    void initialise() override { ++initialised; }
    void play(const Haptic& h) override { played.push_back(h); }
};

TEST(Haptics, EveryRequestIsRecordedByKindAndPresetAndHandedToTheDevice) {
    eng::testing::Harness h;
    ListDevice device;
    set_device(&device);
    // Two steps make the current frame 2, the value that last()->frame must show further down.
    h.step(2);
    play_preset(Preset::heavy_impact, true, true);
    play_preset(Preset::light_impact);
    play_preset(Preset::light_impact);
    play_transient(0.4f, 0.9f);
    vibrate();

    const Recorder& r = recorder();
    EXPECT_EQ(r.total(), 5u);
    EXPECT_EQ(r.count(Kind::preset), 3u);
    EXPECT_EQ(r.count(Kind::transient), 1u);
    EXPECT_EQ(r.count(Kind::vibration), 1u);
    EXPECT_EQ(r.count(Preset::light_impact), 2u);
    EXPECT_EQ(r.count(Preset::heavy_impact), 1u);
    EXPECT_EQ(r.count(Preset::success), 0u);
    ASSERT_EQ(device.played.size(), 5u);
    EXPECT_TRUE(device.played[0].fall_back_to_vibration && device.played[0].rumble);
    EXPECT_EQ(device.played[3].kind, Kind::transient);
    EXPECT_FLOAT_EQ(device.played[3].intensity, 0.4f);
    EXPECT_FLOAT_EQ(device.played[3].sharpness, 0.9f);
    ASSERT_NE(r.last(), nullptr);
    EXPECT_EQ(r.last()->haptic.kind, Kind::vibration);
    EXPECT_EQ(r.last()->frame, 2u) << "stamped with the frame it was asked for";

    initialise();
    initialise();
    EXPECT_EQ(device.initialised, 1) << "a device is prepared once";
    // With no device the list stays at 5, while the vibration count, read through the same
    // recorder reference, goes from 1 to 2.
    set_device(nullptr);
    vibrate();
    EXPECT_EQ(device.played.size(), 5u);
    EXPECT_EQ(r.count(Kind::vibration), 2u) << "recorded with no device as well";
}

TEST(Haptics, TransientStrengthsAreClampedToTheUnitRange) {
    // NaN compares false with both bounds, yet it must come out as 0 like a negative input.
    const struct {
        float in, out;
    } cases[] = {{-1, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {2, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        play_transient(c.in, c.in);
        EXPECT_FLOAT_EQ(recorder().last()->haptic.intensity, c.out) << c.in;
        EXPECT_FLOAT_EQ(recorder().last()->haptic.sharpness, c.out) << c.in;
    }
}

TEST(Haptics, TheRecorderKeepsTheLatestRequestsInOrderAndCountsAll) {
    for (int i = 0; i < 100; ++i) play_transient(static_cast<float>(i) / 100.0f, 0.5f);
    const auto recent = recorder().recent();
    // Intensity 0.36 at the front belongs to i = 36, so the newest 100 - 36 = 64 requests remain,
    // while total() still counts the dropped ones.
    ASSERT_EQ(recent.size(), Recorder::capacity);
    EXPECT_FLOAT_EQ(recent.front().haptic.intensity, 0.36f);
    EXPECT_FLOAT_EQ(recent.back().haptic.intensity, 0.99f);
    EXPECT_EQ(recorder().total(), 100u);
}

TEST(Haptics, TheResetBetweenTestsClearsTheRecorderAndRemovesTheDevice) {
    ListDevice device;
    set_device(&device);
    vibrate();
    eng::static_registry::reset_all();
    EXPECT_EQ(recorder().total(), 0u);
    EXPECT_EQ(recorder().last(), nullptr);
    // The local variable hides the function of the same name, so this call has to be qualified.
    EXPECT_EQ(eng::haptics::device(), nullptr);
}

}  // namespace
