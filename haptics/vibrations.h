#pragma once
/// Patterns made of several taps, played by a timed routine on a host component: a continuous buzz
/// (a tap every `frameInterval` frames for `duration` seconds) and a fixed number of taps.
#include <memory>

#include "engine/core/component.h"
#include "haptics/vibration_data.h"

namespace TarnHaptics {

class ContinuousVibration {
  public:
    struct State {
        VibrationType type = VibrationType::Transient;
        bool rumble = false;
        float duration = 0;
        int frameInterval = 7;
        float intensity = 0.01f;
        float sharpness = 0.01f;
        HapticTypes hapticType = HapticTypes::None;
        bool pause = false;
        bool running = false;
    };

    /// A transient buzz.
    ContinuousVibration(float intensity, float sharpness, eng::Component* host, bool rumble, float duration,
                        int frameInterval);
    /// A preset buzz.
    ContinuousVibration(HapticTypes haptic, eng::Component* host, bool rumble, float duration,
                        int frameInterval);

    ContinuousVibration& StartVibration();
    ContinuousVibration& StopVibration();
    /// While set, frames do not count and the time does not run.
    void SetPause(bool value) { state_->pause = value; }
    bool Running() const { return state_->running; }

  private:
    eng::Ref<eng::Component> host_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

class MultipleVibration {
  public:
    struct State {
        VibrationType type = VibrationType::Transient;
        bool rumble = false;
        int tapAmount = 2;
        int frameInterval = 7;
        float intensity = 0.01f;
        float sharpness = 0.01f;
        HapticTypes hapticType = HapticTypes::None;
    };

    MultipleVibration(HapticTypes haptic, eng::Component* host, bool rumble, int tapAmount,
                      int frameInterval);
    MultipleVibration(float intensity, float sharpness, eng::Component* host, bool rumble, int tapAmount,
                      int frameInterval);

    MultipleVibration& StartVibration();

  private:
    eng::Ref<eng::Component> host_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace TarnHaptics
