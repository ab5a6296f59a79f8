#pragma once
/// The settings button that switches vibrations on and off. The choice is kept in the preference
/// store ("TarnHaptics.HapticsOn"), so a player who switched haptics off finds them off next time.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/event/event.h"

namespace TarnHaptics {

class HapticsButton : public eng::Component {
  public:
    static constexpr const char* prefKey = "TarnHaptics.HapticsOn";
    /// Declared for listeners; not raised.
    inline static eng::StaticEvent<bool> ChangeHapticsState;
    eng::Ref<eng::SceneObject> buttonOn;
    eng::Ref<eng::SceneObject> buttonOff;
    bool hapticsOn = true;

    /// Flips the switch (and stores it).
    void Click();

    void on_start() override;

  private:
    void Show();
};

}  // namespace TarnHaptics
