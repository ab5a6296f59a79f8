/*
 * Finds vibration records by name and describes the pattern types to the field system. There are
 * two ways to a record: `Find` searches only the assets listed in one database, while `Pattern1`
 * asks the engine's asset database for a prefixed name.
 */
#include "haptics/vibration_data.h"

#include "engine/data/asset_database.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"

namespace TarnHaptics {

const VibrationDataAsset* VibrationDataDB::Find(const std::string& name) const {
    // Empty entries in the list are skipped. With two assets of the same name, the earlier one
    // wins.
    for (const auto& asset : VibrationDataAssets)
        if (asset && asset->name() == name) return asset.get();
    return nullptr;
}

VibrationData VibrationPatterns::Pattern1() {
    const std::string name = std::string(patternPrefix) + "Pattern1";
    if (auto* asset = eng::AssetDatabase::current().find_by_name<VibrationDataAsset>(name))
        return asset->data;
    eng::log::error("[VibrationPatterns] no pattern asset named " + name);
    // The default record is not silent: it describes a single tap with the `Selection` preset.
    return {};
}

}  // namespace TarnHaptics

using namespace TarnHaptics;
// The names stand in the order of the enumerators' values, so a new enumerator needs its name at
// the matching position.
WK_ENUM_NAMES(VibrationType, "Haptics", "Transient");
WK_ENUM_NAMES(VibrationMode, "Tap", "Continuous", "Multiple");
WK_ENUM_NAMES(HapticTypes, "Selection", "Success", "Warning", "Failure", "LightImpact", "MediumImpact",
              "HeavyImpact", "RigidImpact", "SoftImpact", "None");
WK_RECORD(VibrationData, "TarnHaptics.VibrationData") {
    f.field("type", &VibrationData::type);
    f.field("mode", &VibrationData::mode);
    f.field("haptic", &VibrationData::haptic);
    f.field("intensity", &VibrationData::intensity);
    f.field("sharpness", &VibrationData::sharpness);
    f.field("multipleInterval", &VibrationData::multipleInterval);
    f.field("multipleAmount", &VibrationData::multipleAmount);
    f.field("continuousInterval", &VibrationData::continuousInterval);
    f.field("continuousDuration", &VibrationData::continuousDuration);
}
WK_ASSET(VibrationDataAsset, "TarnHaptics.VibrationDataAsset") {
    f.field("data", &VibrationDataAsset::data);
}
WK_ASSET(VibrationDataDB, "TarnHaptics.VibrationDataDB") {
    f.field("VibrationDataAssets", &VibrationDataDB::VibrationDataAssets);
}
