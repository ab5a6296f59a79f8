#pragma once
/// Owns one instance of the game's action map and exposes its movement value; raises the main
/// button's press and release. A component singleton; the herder's steering reads
/// `GetVector2Inputs()` while neither the touch-drag joystick nor a movement behaviour steers.
#include <memory>

#include <glm/vec2.hpp>

#include "engine/event/event.h"
#include "foundation/singleton.h"
#include "input/plataform_input_actions.h"

namespace Tarnwick::ForgewellFramework::Inputs {

class DefaultInputManager : public SingletonBase<DefaultInputManager> {
  public:
    std::unique_ptr<PlataformInputActions> inputActions;
    eng::input::InputAction* movement = nullptr;
    eng::input::InputAction* buttonPress = nullptr;
    inline static eng::StaticEvent<> OnPointerDown;
    inline static eng::StaticEvent<> onPointerUp;

    /// The singleton's movement value (zero when none is loaded).
    static glm::vec2 GetVector2Inputs();

    void on_enable() override;
    void on_disable() override;

  private:
    bool handlersAdded_ = false;
};

}  // namespace Tarnwick::ForgewellFramework::Inputs
