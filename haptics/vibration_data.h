#pragma once
/// Vibration patterns as data: one record per pattern (a tap, a continuous buzz of taps every few
/// frames, or a fixed number of taps), kept in a named asset; a database asset lists the patterns
/// that can be played by name.
#include <string>
#include <vector>

#include "engine/core/data_asset.h"
#include "engine/core/object.h"

namespace TarnHaptics {

enum class VibrationType { Haptics = 0, Transient = 1 };
enum class VibrationMode { Tap = 0, Continuous = 1, Multiple = 2 };
/// The preset taps, numbered as the engine's haptics presets.
enum class HapticTypes {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9
};

struct VibrationData {
    VibrationType type = VibrationType::Haptics;
    VibrationMode mode = VibrationMode::Tap;
    HapticTypes haptic = HapticTypes::Selection;
    float intensity = 0;
    float sharpness = 0;
    /// Frames between two taps of a multiple pattern, and the number of its taps.
    int multipleInterval = 0;
    int multipleAmount = 0;
    /// Frames between two taps of a continuous pattern, and its length in seconds.
    int continuousInterval = 0;
    float continuousDuration = 0;
};

/// One pattern; the asset's name is the pattern's name.
class VibrationDataAsset : public eng::DataAsset {
  public:
    VibrationData data;
};

/// The patterns that can be played by name.
class VibrationDataDB : public eng::DataAsset {
  public:
    std::vector<eng::Ref<VibrationDataAsset>> VibrationDataAssets;

    /// The first listed asset named exactly `name`, or null.
    const VibrationDataAsset* Find(const std::string& name) const;
};

/// The pattern assets loaded by name.
struct VibrationPatterns {
    static constexpr const char* patternPrefix = "Vibration_";
    /// The record of the asset named "Vibration_Pattern1" (a default record when there is none).
    static VibrationData Pattern1();
};

}  // namespace TarnHaptics
