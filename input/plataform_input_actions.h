#pragma once
/// The action map the game carries, "PlataformInputActions": one map "Default" with "Movement"
/// (WASD and the arrow keys on the "PC" scheme, the virtual joystick's stick on "Mobile") and
/// "MainButtonPress" (left mouse button, or a tap). Building it fails loudly when the map or an
/// action is missing. Its own document: enabling or disabling it touches no other input path.
#include <memory>
#include <string_view>

namespace eng::input {
class InputAction;
class InputActionAsset;
class InputActionMap;
struct ControlScheme;
}  // namespace eng::input

namespace Tarnwick::ForgewellFramework::Inputs {

class PlataformInputActions {
  public:
    std::unique_ptr<eng::input::InputActionAsset> asset;
    eng::input::InputActionMap* m_Default = nullptr;
    eng::input::InputAction* m_Default_Movement = nullptr;
    eng::input::InputAction* m_Default_MainButtonPress = nullptr;
    int m_PCSchemeIndex = -1;
    int m_MobileSchemeIndex = -1;

    PlataformInputActions();
    ~PlataformInputActions();
    PlataformInputActions(const PlataformInputActions&) = delete;
    PlataformInputActions& operator=(const PlataformInputActions&) = delete;

    /// The document it is built from.
    static std::string_view Json();

    void Enable();
    void Disable();
    void Dispose();
    eng::input::InputAction& Movement() const { return *m_Default_Movement; }
    eng::input::InputAction& MainButtonPress() const { return *m_Default_MainButtonPress; }
    const eng::input::ControlScheme* PCScheme();
    const eng::input::ControlScheme* MobileScheme();
};

}  // namespace Tarnwick::ForgewellFramework::Inputs
