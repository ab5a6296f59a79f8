#pragma once
/// Components around event channels: a button that raises a channel when clicked, and listeners
/// that turn a raised channel into an authored event (a disabled listener misses every raise).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/bound_event.h"

namespace eng::ui {
class Button;
}

namespace Tarnwick::Utils {

class GameEvent;

class ButtonClickRaisesGameEvent : public eng::Component {
  public:
    eng::Ref<eng::ui::Button> button;
    eng::Ref<GameEvent> gameEvent;

    void on_create() override;
    void on_destroy() override;
    /// Raises `gameEvent` with this component as the sender (nothing without a channel).
    void ButtonPressed();
};

class GameEventListener : public eng::Component {
  public:
    eng::Ref<GameEvent> channel;
    eng::BoundEvent<> OnEventRaise;

    void on_enable() override;
    void on_disable() override;
    virtual void OnRaised();

  private:
    eng::Ref<GameEvent> subscribed_;
};

class MultiGameEventsListener : public eng::Component {
  public:
    std::vector<eng::Ref<GameEvent>> gameEvents;
    eng::BoundEvent<> onEventRaise;

    void on_enable() override;
    void on_disable() override;
    virtual void OnRaised();

  private:
    std::vector<eng::Ref<GameEvent>> subscribed_;
};

}  // namespace Tarnwick::Utils
