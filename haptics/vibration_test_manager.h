#pragma once
/// The vibration test screen: a developer sets up a pattern with its controls and plays it. The
/// three choosers (mode, type, preset) are whole-number sliders over their options, whose chosen
/// name `modeText` / `typeText` / `hapticTypeText` show; every control writes its value into
/// `vibration` as it changes, and `Vibrate()` (the screen's play button) plays it through the
/// vibrator. `toggleKey` (in builds with cheats) shows and hides `panel`.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/input/key.h"
#include "haptics/vibration_data.h"

namespace eng::ui {
class Slider;
class TextLabel;
}  // namespace eng::ui

namespace TarnHaptics {

class VibrationTestManager : public eng::Component {
  public:
    VibrationData vibration;
    eng::Ref<eng::ui::Slider> mode;
    eng::Ref<eng::ui::Slider> type;
    eng::Ref<eng::ui::Slider> hapticType;
    eng::Ref<eng::ui::Slider> tapAmount;
    eng::Ref<eng::ui::Slider> tapInterval;
    eng::Ref<eng::ui::Slider> duration;
    eng::Ref<eng::ui::Slider> intensity;
    eng::Ref<eng::ui::Slider> sharpness;
    /// The chosen names, and the values of the other controls (each optional).
    eng::Ref<eng::ui::TextLabel> modeText;
    eng::Ref<eng::ui::TextLabel> typeText;
    eng::Ref<eng::ui::TextLabel> hapticTypeText;
    eng::Ref<eng::ui::TextLabel> valuesText;
    /// The screen shown and hidden by `toggleKey`; none: always shown.
    eng::Ref<eng::SceneObject> panel;
    std::string toggleKey;

    // Each control's write (the sliders call them; whole-number values are truncated).
    void SetMode(float index);
    void SetType(float index);
    void SetHapticType(float index);
    void SetTapAmount(float value);
    void SetTapInterval(float value);
    void SetDuration(float value);
    void SetIntensity(float value);
    void SetSharpness(float value);
    /// Plays `vibration` through the vibrator, hosted here.
    void Vibrate();

    void on_create() override;
    void on_frame() override;

  private:
    void ReadControls();
    void ShowValues();
    bool dirty_ = true;
    eng::input::NamedKey key_;
};

}  // namespace TarnHaptics
