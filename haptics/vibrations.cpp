/*
 * Plays repeated haptic taps through coroutines started on a host component. The constructors
 * store clamped settings in a shared state block, and StartVibration hands that block to Buzz or
 * Taps, which wait frame by frame and call Tap to fire the vibrator. Because the state is shared,
 * StopVibration and SetPause steer a continuous buzz that is already playing, while a run of taps
 * has no such switch and plays to its count.
 */
#include "haptics/vibrations.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "engine/routine/routine.h"
#include "engine/time/clock.h"
#include "haptics/tarn_haptics_vibrator.h"

namespace TarnHaptics {
namespace {

// The floor is 0.01 rather than 0, so an intensity or sharpness of 0 still gives a faint tap.
float Clamp01(float v) {
    return std::clamp(v, 0.01f, 1.0f);
}
// An interval of 0 or less becomes 1, a tap on each counted frame; 25 becomes 10.
int ClampInterval(int frames) {
    return std::clamp(frames, 1, 10);
}

template <class S>
void Tap(const S& s, bool fallBack) {
    if (s.type == VibrationType::Transient)
        TarnHapticsVibrator::TransientVibration(s.intensity, s.sharpness, s.rumble, nullptr);
    else
        TarnHapticsVibrator::HapticVibration(s.hapticType, s.rumble, nullptr, fallBack);
}

// The shared pointer is taken by value so that the state outlives the ContinuousVibration object
// while the routine still runs.
eng::Routine Buzz(std::shared_ptr<ContinuousVibration::State> s) {
    float remaining = s->duration;
    int count = 0;
    while (s->running && remaining > 0) {
        co_await eng::end_of_frame();
        // The check comes after the wait, so a paused buzz still yields once a frame instead of
        // spinning.
        if (s->pause) continue;
        remaining -= eng::time::delta_time();
        // With an interval of 3, taps fall on unpaused frames 3, 6, 9 and so on. The frame that
        // uses up the remaining time can still tap.
        if (++count >= s->frameInterval) {
            Tap(*s, false);
            count = 0;
        }
    }
    // Lets Running() report the end when the time ran out without a StopVibration call.
    s->running = false;
}

eng::Routine Taps(std::shared_ptr<MultipleVibration::State> s) {
    for (int i = 0; i < s->tapAmount; ++i) {
        // The wait comes before the tap, so 3 taps at interval 7 play after 7, 14 and 21 frames,
        // not at once.
        for (int f = 0; f < s->frameInterval; ++f)
            co_await eng::end_of_frame();
        Tap(*s, true);
    }
}

}  // namespace

ContinuousVibration::ContinuousVibration(float intensity, float sharpness, eng::Component* host, bool rumble,
                                         float duration, int frameInterval)
    : host_(host) {
    state_->type = VibrationType::Transient;
    state_->intensity = Clamp01(intensity);
    state_->sharpness = Clamp01(sharpness);
    state_->rumble = rumble;
    state_->duration = duration;
    state_->frameInterval = ClampInterval(frameInterval);
}

ContinuousVibration::ContinuousVibration(HapticTypes haptic, eng::Component* host, bool rumble,
                                         float duration, int frameInterval)
    : host_(host) {
    state_->type = VibrationType::Haptics;
    state_->hapticType = haptic;
    state_->rumble = rumble;
    state_->duration = duration;
    state_->frameInterval = ClampInterval(frameInterval);
}

ContinuousVibration& ContinuousVibration::StartVibration() {
    if (!host_) {
        eng::log::error("[ContinuousVibration] has no host component; the vibration does not start.");
        return *this;
    }
    state_->running = true;
    // A duration of 0 or less starts no routine and leaves Running() false.
    if (state_->duration <= 0) {
        state_->running = false;
        return *this;
    }
    host_->start_routine(Buzz(state_));
    return *this;
}

ContinuousVibration& ContinuousVibration::StopVibration() {
    // Just clears the flag; Buzz leaves its loop when it next tests it.
    state_->running = false;
    return *this;
}

MultipleVibration::MultipleVibration(HapticTypes haptic, eng::Component* host, bool rumble, int tapAmount,
                                     int frameInterval)
    : host_(host) {
    state_->type = VibrationType::Haptics;
    state_->hapticType = haptic;
    state_->rumble = rumble;
    state_->tapAmount = tapAmount;
    state_->frameInterval = ClampInterval(frameInterval);
}

MultipleVibration::MultipleVibration(float intensity, float sharpness, eng::Component* host, bool rumble,
                                     int tapAmount, int frameInterval)
    : host_(host) {
    state_->type = VibrationType::Transient;
    state_->intensity = Clamp01(intensity);
    state_->sharpness = Clamp01(sharpness);
    state_->rumble = rumble;
    state_->tapAmount = tapAmount;
    state_->frameInterval = ClampInterval(frameInterval);
}

MultipleVibration& MultipleVibration::StartVibration() {
    if (!host_) {
        eng::log::error("[MultipleVibration] has no host component; the vibration does not start.");
        return *this;
    }
    if (state_->tapAmount > 0) host_->start_routine(Taps(state_));
    return *this;
}

}  // namespace TarnHaptics
