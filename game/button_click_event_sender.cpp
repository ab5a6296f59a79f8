/*
 * Three small scene helpers and one empty component. A button's click is passed on as a static
 * event, an object is turned towards the main camera, and an animation event is forwarded as a
 * message sent by name.
 */
#include "game/button_click_event_sender.h"

#include "engine/data/fields.h"
#include "engine/event/method_registry.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"

namespace Tarnwick::Woldkeep {

void ButtonClickEventSender::on_create() {
    if (!button) button = get_component<eng::ui::Button>();
    if (button) {
        // Remembers the button actually listened to, so on_destroy unsubscribes from that one even
        // if the public field has since been changed.
        button->on_click.add_listener(this, &ButtonClickEventSender::Clicked);
        subscribed_ = button;
    }
}

void ButtonClickEventSender::on_destroy() {
    if (subscribed_) subscribed_->on_click.remove_listener(this, &ButtonClickEventSender::Clicked);
}

void CameraLooker::on_late_frame() {
    const eng::render::Camera* camera = eng::render::Camera::main();
    if (camera == nullptr) return;
    const eng::Transform& eye = camera->transform();
    // The up direction is the camera's own, its rotation applied to (0, 1, 0), so the object tilts
    // along when the camera rolls.
    transform().look_at(eye.position(), eye.rotation() * glm::vec3(0, 1, 0));
}

// Without a target or with an empty message the event is dropped silently.
void AnimationEventCaller::InvokeAnimationEvent() {
    if (target && !message.empty()) eng::send_message(*target, message);
}

}  // namespace Tarnwick::Woldkeep

using namespace Tarnwick::Woldkeep;
WK_COMPONENT(ButtonClickEventSender, "Tarnwick.Woldkeep.ButtonClickEventSender") {
    f.field("button", &ButtonClickEventSender::button);
}
WK_COMPONENT(CameraLooker, "Tarnwick.Woldkeep.CameraLooker") {}
WK_COMPONENT(AnimationEventCaller, "Tarnwick.Woldkeep.AnimationEventCaller") {
    f.field("target", &AnimationEventCaller::target);
    f.field("message", &AnimationEventCaller::message);
}
WK_COMPONENT(KeyboardHacks, "Tarnwick.Woldkeep.KeyboardHacks") {}
WK_EXPOSE(AnimationEventCaller, InvokeAnimationEvent);
