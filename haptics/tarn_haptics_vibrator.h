#pragma once
/// The vibrator: plays vibration records and named patterns from its database through the engine's
/// haptics service, behind a master switch, with an optional per-name rate limit. The newest
/// vibrator created is the active one.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "haptics/vibration_data.h"

namespace TarnHaptics {

class TarnHapticsVibrator : public eng::Component {
  public:
    eng::Ref<VibrationDataDB> vibrationDataDB;
    /// Also rumble game controllers.
    bool rumble = false;
    /// Log the name of every pattern played by name.
    bool logStringVibrates = true;
    std::vector<std::string> vibrationNames;
    /// Remaining cooldown (s) of each rate-limited name, same index as `vibrationNames`.
    std::vector<float> vibrationTimes;
    /// The master switch.
    bool mustVibrate = true;

    /// The active vibrator, or null.
    static TarnHapticsVibrator* Instance();
    static VibrationDataDB* DB();

    static void Vibrate(const VibrationData& data, eng::Component* host, bool iOSDefaultOnIncompatible);
    static void VibrateWithDB(const std::string& vibrationDataAssetName, eng::Component* host,
                              bool iOSDefaultOnIncompatible);
    /// Plays the named pattern at most once per `timeInterval` seconds.
    static void VibrateWithInterval(const std::string& vibrationDataAssetName, eng::Component* host,
                                    float timeInterval);
    static void SetMustVibrate(bool value);
    static bool MustVibrate();
    static void SimpleVibration();
    static void HapticVibration(HapticTypes haptic, bool rumble, eng::Component* host,
                                bool iOSDefaultOnIncompatible);
    /// One transient tap; intensity and sharpness are clamped to [0.01, 1].
    static void TransientVibration(float intensity, float sharpness, bool rumble, eng::Component* host);

    void on_create() override;
    void on_frame() override;
    void on_destroy() override;
};

}  // namespace TarnHaptics
