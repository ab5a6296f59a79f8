/*
 * Keeps a saved on/off choice, the two button images and the vibrator's master switch in step.
 * Starting reads the preference and pushes it out; a click flips it, pushes it out and stores it.
 */
#include "haptics/haptics_button.h"

#include "engine/data/fields.h"
#include "engine/event/method_registry.h"
#include "engine/platform/log.h"
#include "engine/platform/prefs.h"
#include "haptics/tarn_haptics_vibrator.h"

namespace TarnHaptics {

void HapticsButton::on_start() {
    // The stored choice replaces the field's own value; with nothing stored, the default 1 means
    // on.
    hapticsOn = eng::prefs::get_int(prefKey, 1) != 0;
    TarnHapticsVibrator::SetMustVibrate(hapticsOn);
    Show();
}

void HapticsButton::Show() {
    if (buttonOn) buttonOn->set_active(hapticsOn);
    if (buttonOff) buttonOff->set_active(!hapticsOn);
}

void HapticsButton::Click() {
    hapticsOn = !hapticsOn;
    Show();
    TarnHapticsVibrator::SetMustVibrate(hapticsOn);
    eng::prefs::set_int(prefKey, hapticsOn ? 1 : 0);
    eng::prefs::flush();
    // Confirms switching on with a buzz; switching off stays silent.
    if (hapticsOn) TarnHapticsVibrator::SimpleVibration();
    eng::log::info(hapticsOn ? "Haptics ON" : "Haptics OFF");
}

}  // namespace TarnHaptics

using TarnHaptics::HapticsButton;
WK_COMPONENT(HapticsButton, "TarnHaptics.HapticsButton") {
    f.field("buttonOn", &HapticsButton::buttonOn);
    f.field("buttonOff", &HapticsButton::buttonOff);
    f.field("hapticsOn", &HapticsButton::hapticsOn);
}
WK_EXPOSE(HapticsButton, Click);
