#pragma once
/// On-screen joystick widgets: a background circle and a handle that follow UI pointer events of
/// the widget's own rectangle. `Direction` is the handle's deflection, each axis −1 … 1.
///   FixedJoystick     the background stays where it was authored
///   FloatingJoystick  the background appears where the pointer comes down, hidden at release
///   DynamicJoystick   as floating, and the background follows a finger dragged past `moveThreshold`
///   VariableJoystick  fixed, floating or dynamic by `joystickType` (`SetMode` switches)
/// `JoystickInputManager` exposes one widget to the game; `JoystickInputSetter` feeds a widget's
/// direction into the virtual joystick's stick, the mobile binding of the game's action map.
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/event.h"
#include "engine/ui/pointer_handlers.h"

namespace eng::ui {
class Canvas;
class RectTransform;
}  // namespace eng::ui

namespace Tarnwick::Inputs {

enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };
enum class JoystickType { Fixed = 0, Floating = 1, Dynamic = 2 };

class BaseJoystick : public eng::Component,
                     public eng::ui::IPointerDownHandler,
                     public eng::ui::IDragHandler,
                     public eng::ui::IPointerUpHandler {
  public:
    float initialDeadzone = 0;
    float handleRange = 1;
    float deadZone = 0;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    bool hideJoystick = false;
    eng::Ref<eng::ui::RectTransform> background;
    eng::Ref<eng::ui::RectTransform> handle;
    eng::Ref<eng::ui::RectTransform> baseRect;
    eng::Ref<eng::ui::Canvas> canvas;
    const eng::render::Camera* cam = nullptr;
    glm::vec2 input{0.0f};
    eng::Event<> onPointerUp;
    eng::Event<> onPointerDown;
    bool hasFirstTouch = false;

    float Horizontal() const { return snapX ? SnapFloat(input.x, AxisOptions::Horizontal) : input.x; }
    float Vertical() const { return snapY ? SnapFloat(input.y, AxisOptions::Vertical) : input.y; }
    glm::vec2 Direction() const { return {Horizontal(), Vertical()}; }
    void SetHandleRange(float v);
    void SetDeadZone(float v);

    /// Activates the widget, keeping its background hidden.
    void Enable();
    /// Zeroes the input and hides the widget and its background.
    void Disable();

    void on_start() override;
    virtual void OnPointerDown(const eng::ui::PointerEvent& e);
    virtual void OnDrag(const eng::ui::PointerEvent& e);
    virtual void OnPointerUp(const eng::ui::PointerEvent& e);
    void on_pointer_down(const eng::ui::PointerEvent& e) override { OnPointerDown(e); }
    void on_drag(const eng::ui::PointerEvent& e) override { OnDrag(e); }
    void on_pointer_up(const eng::ui::PointerEvent& e) override { OnPointerUp(e); }

  protected:
    virtual void HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 radius);
    /// A screen point in the widget's anchored coordinates (zero when it cannot be converted).
    glm::vec2 ScreenPointToAnchoredPosition(glm::vec2 screen);
    void ShowBackground(bool shown);
    float SnapFloat(float value, AxisOptions snapAxis) const;
};

class FixedJoystick : public BaseJoystick {};

class FloatingJoystick : public BaseJoystick {
  public:
    void on_start() override;
    void OnPointerDown(const eng::ui::PointerEvent& e) override;
    void OnPointerUp(const eng::ui::PointerEvent& e) override;
};

class DynamicJoystick : public FloatingJoystick {
  public:
    float moveThreshold = 1;
    void on_start() override;

  protected:
    void HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 radius) override;
};

class VariableJoystick : public BaseJoystick {
  public:
    float moveThreshold = 1;
    JoystickType joystickType = JoystickType::Fixed;
    glm::vec2 fixedPosition{0.0f};

    void SetMode(JoystickType type);
    void on_start() override;
    void OnPointerDown(const eng::ui::PointerEvent& e) override;
    void OnPointerUp(const eng::ui::PointerEvent& e) override;

  protected:
    void HandleInput(float magnitude, glm::vec2 normalised, glm::vec2 radius) override;
};

/// Exposes the widget on its object through static members.
class JoystickInputManager : public eng::Component {
  public:
    eng::Ref<BaseJoystick> joystick;
    inline static eng::Ref<JoystickInputManager> Instance;
    inline static eng::StaticEvent<> OnPointerDownEvent;
    inline static eng::StaticEvent<> OnPointerUpEvent;

    static bool HasInput();
    static glm::vec2 GetInput();
    void EnableJoystick();
    void DisableJoystick();

    void on_create() override;
    void on_destroy() override;

  private:
    void Down() { OnPointerDownEvent.raise(); }
    void Up() { OnPointerUpEvent.raise(); }
};

/// Writes the widget's direction into the virtual joystick's stick while it is pressed.
class JoystickInputSetter : public eng::Component {
  public:
    glm::vec2 input{0.0f};
    eng::Ref<BaseJoystick> joystick;
    bool isPressing = false;
    std::string m_ControlPath = "<Joystick>/stick";

    void StartCheckingInput();
    void StopCheckingInput();
    void UpdateInput();
    void on_create() override;
    void on_destroy() override;
    void on_frame() override;
};

/// Hands the touch-drag joystick's touches to a widget as pointer events, so the widget shows the
/// stick under the finger while the touchscreen keeps the finger (the widget takes no UI hits).
class TouchDragJoystickFeed : public eng::Component {
  public:
    eng::Ref<BaseJoystick> joystick;
    void on_start() override;
    void on_destroy() override;

  private:
    void Started();
    void Moved(glm::vec2);
    void Ended();
    eng::ui::PointerEvent Event(glm::vec2 at) const;
    bool subscribed_ = false;
};

}  // namespace Tarnwick::Inputs
