#pragma once
/// Single-finger touches from three actions (contact, position, delta): start, move (the offset
/// from where the finger came down), end, and a tap for a touch shorter than `maxTapTime`.
/// A scene singleton; its positions and events are static.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/object.h"
#include "engine/event/event.h"
#include "foundation/singleton.h"
#include "input/action_subscription.h"

namespace eng::input {
class InputAction;
class InputActionMap;
}  // namespace eng::input

namespace Tarnwick::Inputs {

class InputActionDocument;

class TouchInputActions : public Utils::Singleton<TouchInputActions> {
  public:
    inline static eng::StaticEvent<> OnInputStarted;
    /// The offset from the start position.
    inline static eng::StaticEvent<glm::vec2> OnInputMoved;
    inline static eng::StaticEvent<> OnInputEnded;
    inline static eng::StaticEvent<> OnTapped;

    float startTouchTime = 0;
    float endTouchTime = 0;
    glm::vec2 startPosition{0.0f};
    glm::vec2 currentPosition{0.0f};
    glm::vec2 endPosition{0.0f};
    glm::vec2 delta{0.0f};
    bool isTouching = false;
    eng::Ref<InputActionDocument> inputActionAsset;
    std::string actionMapName;
    std::string touchContactActionName;
    std::string touchPositionActionName;
    std::string touchDeltaActionName;
    float maxTapTime = 0.2f;
    eng::input::InputActionMap* actionMap = nullptr;
    eng::input::InputAction* touchDeltaAction = nullptr;
    eng::input::InputAction* touchContactAction = nullptr;
    eng::input::InputAction* touchPositionAction = nullptr;

    static glm::vec2 StartPositionRaw();
    static glm::vec2 CurrentPositionRaw();
    static glm::vec2 EndPositionRaw();
    static glm::vec2 StartPositionNormalized();
    static glm::vec2 CurrentPositionNormalized();
    static glm::vec2 EndPositionNormalized();
    static glm::vec2 DeltaInput();
    static glm::vec2 DeltaInputNormalized();

    void Initialize();
    void Enable();
    void Disable();
    void SubscribeToBindings();
    void UnsubscribeToBindings();

    void on_enable() override;
    void on_disable() override;

  private:
    void TouchStart();
    void TouchMove();
    void TouchEnd();
    glm::vec2 ReadPosition() const;
    bool bound_ = false;
    std::vector<ActionSubscription> subscriptions_;
};

}  // namespace Tarnwick::Inputs
