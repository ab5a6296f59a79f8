/*
 * Edits one vibration record from sliders, shows it as text and plays it on request. Each setter
 * changes the record and marks the display as outdated; the next frame rewrites the labels once,
 * however many controls moved. At creation the sliders' positions are pushed through the same
 * setters, so the record and the screen start out equal. Playing goes through the vibrator and so
 * obeys its master switch.
 */
#include "haptics/vibration_test_manager.h"

#include <algorithm>
#include <cstdio>

#include "engine/data/fields.h"
#include "engine/event/method_registry.h"
#include "engine/haptics/haptics.h"
#include "engine/input/devices.h"
#include "engine/input/keyboard.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_label.h"
#include "foundation/hacker_helper.h"
#include "haptics/tarn_haptics_vibrator.h"

namespace TarnHaptics {
namespace {

const char* ModeName(VibrationMode m) {
    switch (m) {
        case VibrationMode::Tap: return "Tap";
        case VibrationMode::Continuous: return "Continuous";
        case VibrationMode::Multiple: return "Multiple";
    }
    // Reached only by a value outside the enumerators, since the switch returns for each of them.
    return "?";
}

const char* HapticName(HapticTypes h) {
    static const char* names[] = {"Selection",    "Success",      "Warning",     "Failure",    "LightImpact",
                                  "MediumImpact", "HeavyImpact",  "RigidImpact", "SoftImpact", "None"};
    const int i = static_cast<int>(h);
    // The bound 10 is the length of `names`, whose order follows the enumerators' values; a new
    // preset needs both extended.
    return i >= 0 && i < 10 ? names[i] : "?";
}

// The cast drops the fraction instead of rounding, so a slider at 2.9 gives 2.
int Whole(float v) { return static_cast<int>(v); }

}  // namespace

void VibrationTestManager::on_create() {
    // Prepares the engine's haptics service before the play button can ask for a vibration.
    eng::haptics::initialise();
    ReadControls();
}

void VibrationTestManager::SetMode(float index) {
    // Clamping keeps the cast within the three modes: a slider value of 5 becomes 2, `Multiple`,
    // and -1 becomes 0, `Tap`. The limits here and in the next two setters must follow their
    // enumerations when options are added.
    vibration.mode = static_cast<VibrationMode>(std::clamp(Whole(index), 0, 2));
    dirty_ = true;
}
void VibrationTestManager::SetType(float index) {
    vibration.type = static_cast<VibrationType>(std::clamp(Whole(index), 0, 1));
    dirty_ = true;
}
void VibrationTestManager::SetHapticType(float index) {
    vibration.haptic = static_cast<HapticTypes>(std::clamp(Whole(index), 0, 9));
    dirty_ = true;
}
void VibrationTestManager::SetTapAmount(float value) {
    // Unlike the choosers, the amounts, intervals and strengths are not clamped here, so their
    // range is whatever the sliders allow.
    vibration.multipleAmount = Whole(value);
    dirty_ = true;
}
// One interval for both repeating modes.
void VibrationTestManager::SetTapInterval(float value) {
    // Writing both fields lets the tester switch between continuous and multiple without setting
    // the interval again, and lets the text line show just one of them.
    vibration.continuousInterval = vibration.multipleInterval = Whole(value);
    dirty_ = true;
}
void VibrationTestManager::SetDuration(float value) {
    vibration.continuousDuration = value;
    dirty_ = true;
}
void VibrationTestManager::SetIntensity(float value) {
    vibration.intensity = value;
    dirty_ = true;
}
void VibrationTestManager::SetSharpness(float value) {
    vibration.sharpness = value;
    dirty_ = true;
}

// A transient tap has its intensity and sharpness clamped by the vibrator, so a displayed 0.00 is
// still played at 0.01.
void VibrationTestManager::Vibrate() { TarnHapticsVibrator::Vibrate(vibration, this, false); }

// The controls' starting values are the screen's starting pattern.
void VibrationTestManager::ReadControls() {
    // Each control is optional; a missing one leaves the record's existing value for that setting.
    if (mode) SetMode(mode->value);
    if (type) SetType(type->value);
    if (hapticType) SetHapticType(hapticType->value);
    if (tapAmount) SetTapAmount(tapAmount->value);
    if (tapInterval) SetTapInterval(tapInterval->value);
    if (duration) SetDuration(duration->value);
    if (intensity) SetIntensity(intensity->value);
    if (sharpness) SetSharpness(sharpness->value);
}

void VibrationTestManager::ShowValues() {
    // Cleared first, so a change made after this refresh marks the display again. The flag starts
    // out true, which gets the labels filled on the first frame even without any sliders.
    dirty_ = false;
    if (modeText) modeText->text = std::string("mode: ") + ModeName(vibration.mode);
    if (typeText) typeText->text = vibration.type == VibrationType::Transient ? "type: Transient" : "type: Haptics";
    if (hapticTypeText) hapticTypeText->text = std::string("preset: ") + HapticName(vibration.haptic);
    if (valuesText) {
        char line[160];
        // `snprintf` never writes past the buffer and ends the text with a null; a longer line
        // would be cut off.
        std::snprintf(line, sizeof line, "taps %d, every %d frames, %.1f s, intensity %.2f, sharpness %.2f",
                      vibration.multipleAmount, vibration.multipleInterval, vibration.continuousDuration,
                      vibration.intensity, vibration.sharpness);
        valuesText->text = line;
    }
}

void VibrationTestManager::on_frame() {
    // Cheats are tested each frame rather than once, and without a key name or a panel no key is
    // looked up at all.
    if (!toggleKey.empty() && panel && Tarnwick::Hacks::CheatsEnabled()) {
        const auto key = key_.get(toggleKey);
        // Reacts to the press rather than to the held key, so holding it down does not flip the
        // panel every frame.
        if (key && eng::input::keyboard().went_down(*key)) panel->set_active(!panel->active_self());
    }
    if (dirty_) ShowValues();
}

}  // namespace TarnHaptics

using TarnHaptics::VibrationTestManager;
// `vibration` is not listed among these fields; its starting values come from its defaults and the
// sliders.
WK_COMPONENT(VibrationTestManager, "TarnHaptics.VibrationTestManager") {
    f.field("mode", &VibrationTestManager::mode);
    f.field("type", &VibrationTestManager::type);
    f.field("hapticType", &VibrationTestManager::hapticType);
    f.field("tapAmount", &VibrationTestManager::tapAmount);
    f.field("tapInterval", &VibrationTestManager::tapInterval);
    f.field("duration", &VibrationTestManager::duration);
    f.field("intensity", &VibrationTestManager::intensity);
    f.field("sharpness", &VibrationTestManager::sharpness);
    f.field("modeText", &VibrationTestManager::modeText);
    f.field("typeText", &VibrationTestManager::typeText);
    f.field("hapticTypeText", &VibrationTestManager::hapticTypeText);
    f.field("valuesText", &VibrationTestManager::valuesText);
    f.field("panel", &VibrationTestManager::panel);
    f.field("toggleKey", &VibrationTestManager::toggleKey);
}
WK_EXPOSE(VibrationTestManager, Vibrate);
WK_EXPOSE(VibrationTestManager, SetMode);
WK_EXPOSE(VibrationTestManager, SetType);
WK_EXPOSE(VibrationTestManager, SetHapticType);
WK_EXPOSE(VibrationTestManager, SetTapAmount);
WK_EXPOSE(VibrationTestManager, SetTapInterval);
WK_EXPOSE(VibrationTestManager, SetDuration);
WK_EXPOSE(VibrationTestManager, SetIntensity);
WK_EXPOSE(VibrationTestManager, SetSharpness);
