#pragma once
/// Announces every click of the UI button on its scene object as one static event.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/event.h"

namespace eng::ui {
class Button;
}

namespace Tarnwick::Woldkeep {

class ButtonClickEventSender : public eng::Component {
  public:
    inline static eng::StaticEvent<> OnAnyButtonClicked;
    /// The button on the same object (found on creation when not authored).
    eng::Ref<eng::ui::Button> button;

    void on_create() override;
    void on_destroy() override;

  private:
    void Clicked() { OnAnyButtonClicked.raise(); }
    eng::Ref<eng::ui::Button> subscribed_;
};

/// Turns its object to face the main camera, after every frame.
class CameraLooker : public eng::Component {
  public:
    void on_late_frame() override;
};

/// Forwards an animation event: calls the operation named `message` on every component of
/// `target` that has one.
class AnimationEventCaller : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> target;
    std::string message;
    void InvokeAnimationEvent();
};

/// A component with no behaviour.
class KeyboardHacks : public eng::Component {};

}  // namespace Tarnwick::Woldkeep
