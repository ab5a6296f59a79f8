/*
 * Turns vibration requests into calls on the engine's haptics service. A named request goes
 * through the database to a record, and the record's mode and type then pick a single tap or a
 * repeating pattern object. The static functions work on the one active vibrator, which holds the
 * master switch, the rumble setting and the cooldowns. The switch is checked in `Vibrate` and
 * `VibrateWithDB`; the direct functions below them play without asking it.
 */
#include "haptics/tarn_haptics_vibrator.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/haptics/haptics.h"
#include "engine/platform/log.h"
#include "engine/platform/static_registry.h"
#include "engine/time/clock.h"
#include "haptics/vibrations.h"

namespace TarnHaptics {
namespace {

// Holds the active vibrator in a function-local static, created on first use, and registers its
// reset at the same time. It returns a reference so that creation and destruction can reassign it.
eng::Ref<TarnHapticsVibrator>& Active() {
    static eng::Ref<TarnHapticsVibrator> active;
    static const bool registered = (eng::static_registry::add([] { active.reset(); }), true);
    (void)registered;
    return active;
}

// The lower bound is 0.01, not 0: an intensity of 0 is played as 0.01, and 1.7 as 1.
float Clamp01(float v) {
    return std::clamp(v, 0.01f, 1.0f);
}

}  // namespace

TarnHapticsVibrator* TarnHapticsVibrator::Instance() {
    return Active().get();
}

VibrationDataDB* TarnHapticsVibrator::DB() {
    TarnHapticsVibrator* v = Instance();
    return v ? v->vibrationDataDB.get() : nullptr;
}

void TarnHapticsVibrator::on_create() {
    // A newcomer replaces the older vibrator instead of giving way to it, so the newest one's
    // database and settings apply.
    if (TarnHapticsVibrator* older = Instance(); older != nullptr && older != this)
        eng::World::current().destroy(static_cast<eng::Component&>(*older));
    Active() = this;
}

void TarnHapticsVibrator::on_destroy() {
    // Only the active vibrator clears the reference. A replaced one that is destroyed after its
    // successor took over must leave the successor in place.
    if (Active().get() == this) Active().reset();
}

void TarnHapticsVibrator::on_frame() {
    const float dt = eng::time::delta_time();
    // Cooldowns run down by frame time and stop once at or below zero, so a slightly negative
    // value also means ready.
    for (float& t : vibrationTimes)
        if (t > 0) t -= dt;
}

bool TarnHapticsVibrator::MustVibrate() {
    TarnHapticsVibrator* v = Instance();
    return v != nullptr && v->mustVibrate;
}

void TarnHapticsVibrator::SetMustVibrate(bool value) {
    if (TarnHapticsVibrator* v = Instance()) v->mustVibrate = value;
}

void TarnHapticsVibrator::Vibrate(const VibrationData& data, eng::Component* host,
                                  bool iOSDefaultOnIncompatible) {
    // Passing this check also proves that there is an active vibrator, so `Instance()` can be
    // dereferenced on the next line.
    if (!MustVibrate()) return;
    const bool rumble = Instance()->rumble;
    // `iOSDefaultOnIncompatible` reaches only the single preset tap; the repeating patterns and
    // transient taps are started without it. Intervals are handed on in frames, the continuous
    // duration in seconds.
    switch (data.mode) {
        case VibrationMode::Tap:
            if (data.type == VibrationType::Transient)
                TransientVibration(data.intensity, data.sharpness, rumble, host);
            else if (data.type == VibrationType::Haptics)
                HapticVibration(data.haptic, rumble, host, iOSDefaultOnIncompatible);
            break;
        case VibrationMode::Continuous:
            if (data.type == VibrationType::Transient)
                ContinuousVibration(data.intensity, data.sharpness, host, rumble, data.continuousDuration,
                                    data.continuousInterval)
                    .StartVibration();
            else if (data.type == VibrationType::Haptics)
                ContinuousVibration(data.haptic, host, rumble, data.continuousDuration,
                                    data.continuousInterval)
                    .StartVibration();
            break;
        case VibrationMode::Multiple:
            if (data.type == VibrationType::Transient)
                MultipleVibration(data.intensity, data.sharpness, host, rumble, data.multipleAmount,
                                  data.multipleInterval)
                    .StartVibration();
            else if (data.type == VibrationType::Haptics)
                MultipleVibration(data.haptic, host, rumble, data.multipleAmount, data.multipleInterval)
                    .StartVibration();
            break;
    }
}

void TarnHapticsVibrator::VibrateWithDB(const std::string& name, eng::Component* host,
                                        bool iOSDefaultOnIncompatible) {
    // Checked before the lookup, so with haptics off a name is neither logged nor reported as
    // unknown.
    if (!MustVibrate()) return;
    TarnHapticsVibrator* v = Instance();
    if (v->logStringVibrates) eng::log::info("Haptics: " + name);
    const VibrationDataAsset* asset = v->vibrationDataDB ? v->vibrationDataDB->Find(name) : nullptr;
    if (asset == nullptr) {
        eng::log::error("Haptics: No" + name + " in VibrationDataDB!");
        return;
    }
    Vibrate(asset->data, host, iOSDefaultOnIncompatible);
}

void TarnHapticsVibrator::VibrateWithInterval(const std::string& name, eng::Component* host,
                                              float timeInterval) {
    TarnHapticsVibrator* v = Instance();
    if (v == nullptr) return;
    // A name's position in `vibrationNames` is its index into the cooldowns, so entries must not
    // be reordered or removed on one side only. A name seen for the first time is appended.
    auto it = std::find(v->vibrationNames.begin(), v->vibrationNames.end(), name);
    std::size_t index = static_cast<std::size_t>(it - v->vibrationNames.begin());
    if (it == v->vibrationNames.end()) {
        v->vibrationNames.push_back(name);
        index = v->vibrationNames.size() - 1;
    }
    // Both lists are also component fields and can arrive with different lengths. Missing
    // cooldowns are filled with 0, which means ready.
    if (v->vibrationTimes.size() < v->vibrationNames.size())
        v->vibrationTimes.resize(v->vibrationNames.size(), 0.0f);
    if (v->vibrationTimes[index] > 0) return;
    VibrateWithDB(name, host, false);
    // With an interval of 0.5, a call 0.2 s later finds about 0.3 left and returns; once 0.5 s of
    // frame time has passed, the name plays again. The cooldown starts whether or not the call
    // above played anything.
    v->vibrationTimes[index] = timeInterval;
}

void TarnHapticsVibrator::SimpleVibration() {
    eng::haptics::vibrate();
}

void TarnHapticsVibrator::HapticVibration(HapticTypes haptic, bool rumble, eng::Component*,
                                          bool iOSDefaultOnIncompatible) {
    // The cast goes through the number, so `HapticTypes` must keep the same numbering as the
    // engine's presets.
    eng::haptics::play_preset(static_cast<eng::haptics::Preset>(static_cast<int>(haptic)),
                              iOSDefaultOnIncompatible, rumble);
}

void TarnHapticsVibrator::TransientVibration(float intensity, float sharpness, bool rumble, eng::Component*) {
    eng::haptics::play_transient(Clamp01(intensity), Clamp01(sharpness), rumble);
}

}  // namespace TarnHaptics

using TarnHaptics::TarnHapticsVibrator;
WK_COMPONENT(TarnHapticsVibrator, "TarnHaptics.TarnHapticsVibrator") {
    f.field("vibrationDataDB", &TarnHapticsVibrator::vibrationDataDB);
    f.field("rumble", &TarnHapticsVibrator::rumble);
    f.field("logStringVibrates", &TarnHapticsVibrator::logStringVibrates);
    f.field("vibrationNames", &TarnHapticsVibrator::vibrationNames);
    f.field("vibrationTimes", &TarnHapticsVibrator::vibrationTimes);
    f.field("mustVibrate", &TarnHapticsVibrator::mustVibrate);
}
