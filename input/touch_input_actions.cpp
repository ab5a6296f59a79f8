/*
 * Turns three input actions into the start, move, tap and end events of a touch. The contact
 * action opens and closes the touch, the delta action signals movement, and the position action is
 * read for the coordinates. Enabling the component looks up the actions, switches the asset on and
 * subscribes, in that order. The static getters read the live instance and give zero positions
 * when there is none.
 */
#include "input/touch_input_actions.h"

#include <glm/geometric.hpp>

#include "engine/data/fields.h"
#include "engine/input/devices.h"
#include "engine/input/input_action_asset.h"
#include "engine/input/input_action_map.h"
#include "engine/time/clock.h"
#include "input/input_action_document.h"

namespace Tarnwick::Inputs {
namespace {
glm::vec2 ScreenSize() {
    return eng::input::screen().size();
}
TouchInputActions* Live() {
    return TouchInputActions::Instance();
}
}  // namespace

glm::vec2 TouchInputActions::StartPositionRaw() {
    return Live() ? Live()->startPosition : glm::vec2(0.0f);
}
glm::vec2 TouchInputActions::CurrentPositionRaw() {
    return Live() ? Live()->currentPosition : glm::vec2(0.0f);
}
glm::vec2 TouchInputActions::EndPositionRaw() {
    return Live() ? Live()->endPosition : glm::vec2(0.0f);
}
glm::vec2 TouchInputActions::StartPositionNormalized() {
    return StartPositionRaw() / ScreenSize();
}
glm::vec2 TouchInputActions::CurrentPositionNormalized() {
    return CurrentPositionRaw() / ScreenSize();
}
glm::vec2 TouchInputActions::EndPositionNormalized() {
    return EndPositionRaw() / ScreenSize();
}
glm::vec2 TouchInputActions::DeltaInput() {
    return Live() ? Live()->delta : glm::vec2(0.0f);
}
glm::vec2 TouchInputActions::DeltaInputNormalized() {
    const glm::vec2 d = DeltaInput();
    const float length = glm::length(d);
    // A drag of (30, 40) has length 50 and gives (0.6, 0.8). Up to 1e-5 the result is zero, which
    // avoids a division by zero when there is no drag.
    return length > 1e-5f ? d / length : glm::vec2(0.0f);
}

void TouchInputActions::Initialize() {
    actionMap = nullptr;
    // Cleared up front, so the early return below leaves null pointers and not those of an earlier
    // binding.
    touchDeltaAction = touchContactAction = touchPositionAction = nullptr;
    InputActionDocument* document = inputActionAsset.get();
    eng::input::InputActionAsset* asset = document ? document->Asset() : nullptr;
    if (asset != nullptr) actionMap = asset->find_map(actionMapName);
    if (actionMap == nullptr) return;
    touchDeltaAction = actionMap->find_action(touchDeltaActionName);
    touchContactAction = actionMap->find_action(touchContactActionName);
    touchPositionAction = actionMap->find_action(touchPositionActionName);
}

void TouchInputActions::Enable() {
    if (InputActionDocument* document = inputActionAsset.get())
        if (eng::input::InputActionAsset* asset = document->Asset()) asset->enable();
}

void TouchInputActions::Disable() {
    if (InputActionDocument* document = inputActionAsset.get())
        if (eng::input::InputActionAsset* asset = document->BuiltAsset()) asset->disable();
}

void TouchInputActions::SubscribeToBindings() {
    using eng::input::ActionPhase;
    eng::Ref<TouchInputActions> self(this);
    AddSubscription(subscriptions_, touchContactAction, ActionPhase::started, [self](const auto&) {
        if (auto* s = self.get()) s->TouchStart();
    });
    AddSubscription(subscriptions_, touchDeltaAction, ActionPhase::performed, [self](const auto&) {
        if (auto* s = self.get()) s->TouchMove();
    });
    AddSubscription(subscriptions_, touchContactAction, ActionPhase::canceled, [self](const auto&) {
        if (auto* s = self.get()) s->TouchEnd();
    });
}

void TouchInputActions::UnsubscribeToBindings() {
    RemoveAllSubscriptions(subscriptions_, inputActionAsset);
}

void TouchInputActions::on_enable() {
    // A duplicate (destroyed at the end of its first frame) never binds.
    if (bound_ || scene_object().is_pending_destroy()) return;
    bound_ = true;
    // Has to run before SubscribeToBindings, which uses the action pointers filled in here.
    Initialize();
    Enable();
    SubscribeToBindings();
}

void TouchInputActions::on_disable() {
    // A component that never bound must leave the asset alone, since disabling it could switch off
    // actions that another instance is using.
    if (!bound_) return;
    bound_ = false;
    Disable();
    UnsubscribeToBindings();
}

glm::vec2 TouchInputActions::ReadPosition() const {
    return touchPositionAction ? touchPositionAction->read_value_vec2() : glm::vec2(0.0f);
}

void TouchInputActions::TouchStart() {
    startTouchTime = eng::time::time();
    startPosition = ReadPosition();
    currentPosition = ReadPosition();
    OnInputStarted.raise();
    // Set after the event, so a TouchMove arriving while the listeners run is still ignored.
    isTouching = true;
}

void TouchInputActions::TouchMove() {
    // Outside a touch, startPosition belongs to an earlier one, so there is nothing to measure
    // from.
    if (!isTouching) return;
    // The value of the delta action is not used. The offset counts from where the touch began: a
    // start at (100, 100) and a pointer at (130, 140) give (30, 40), however many steps lie
    // between.
    delta = ReadPosition() - startPosition;
    currentPosition = ReadPosition();
    OnInputMoved.raise(delta);
}

void TouchInputActions::TouchEnd() {
    delta = glm::vec2(0.0f);
    isTouching = false;
    endTouchTime = eng::time::time();
    // The comparison is strict, so a touch lasting exactly maxTapTime is no tap. OnTapped goes out
    // before the positions are refreshed and OnInputEnded after, so code that needs the final
    // endPosition belongs on OnInputEnded.
    if (maxTapTime > endTouchTime - startTouchTime) OnTapped.raise();
    currentPosition = ReadPosition();
    endPosition = ReadPosition();
    OnInputEnded.raise();
}

}  // namespace Tarnwick::Inputs

using Tarnwick::Inputs::TouchInputActions;
WK_COMPONENT(TouchInputActions, "Tarnwick.Inputs.TouchInputActions") {
    f.field("dontDestroyOnLoad", &TouchInputActions::dontDestroyOnLoad);
    f.field("inputActionAsset", &TouchInputActions::inputActionAsset);
    f.field("actionMapName", &TouchInputActions::actionMapName);
    f.field("touchContactActionName", &TouchInputActions::touchContactActionName);
    f.field("touchPositionActionName", &TouchInputActions::touchPositionActionName);
    f.field("touchDeltaActionName", &TouchInputActions::touchDeltaActionName);
    f.field("maxTapTime", &TouchInputActions::maxTapTime);
}
