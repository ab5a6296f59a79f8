/*
 * Passes control between two characters when one of them enters a trigger. The bodies and visuals
 * are looked up once on creation, and the trigger is subscribed to after a short delay. Each entry
 * sets both sides to opposite states, so at most one of the two controls is left enabled.
 */
#include "game/player_control_changer.h"

#include "characters/character_control.h"
#include "characters/character_visual_by_input.h"
#include "engine/data/fields.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "foundation/generic_coroutines.h"
#include "resources/trigger_event_sender.h"

namespace Tarnwick::Woldkeep {

using ForgewellFramework::CharacterControl;
using ForgewellFramework::CharacterVisualByInput;
using ForgewellFramework::TriggerEventSender;

void PlayerControlChanger::on_create() {
    if (CharacterControl* human = humanControl.get()) {
        humanRB = human->get_component<eng::Body>();
        humanVisual = human->get_component<CharacterVisualByInput>();
    }
    if (CharacterControl* dog = dogControl.get()) {
        dogRB = dog->get_component<eng::Body>();
        dogVisual = dog->get_component<CharacterVisualByInput>();
    }
    start_routine(Utils::GenericCoroutines::DoAfterTimeCoroutine(0.1f, [this] {
        if (TriggerEventSender* t = trigger.get()) {
            // The trigger actually subscribed to is remembered, so `on_destroy` detaches from that
            // one even if `trigger` has been changed since, and from none if the delay never ran
            // out.
            t->OnEnter.add(this, &PlayerControlChanger::WoldkeepEnter);
            subscribedTrigger_ = t;
        }
    }));
}

void PlayerControlChanger::on_destroy() {
    if (TriggerEventSender* t = subscribedTrigger_.get()) t->OnEnter.remove(this, &PlayerControlChanger::WoldkeepEnter);
    subscribedTrigger_.reset();
}

void PlayerControlChanger::WoldkeepEnter(eng::Collider& other) {
    CharacterControl* control = other.get_component<CharacterControl>();
    if (control == nullptr) return;
    // For the herder this is true: the herder's control goes off and the dog's goes on. For any
    // other control it is false and the reverse happens.
    const bool isHuman = control == humanControl.get();
    // Both bodies are stopped, so the character losing control does not coast on with its last
    // velocity.
    if (eng::Body* b = humanRB.get()) b->set_velocity(glm::vec3(0.0f));
    if (eng::Body* b = dogRB.get()) b->set_velocity(glm::vec3(0.0f));
    if (CharacterControl* human = humanControl.get()) human->set_enabled(!isHuman);
    if (CharacterControl* dog = dogControl.get()) dog->set_enabled(isHuman);
    // Raised after the controls have switched but before the visuals do, so listeners find the new
    // control state with the old visuals.
    if (isHuman)
        OnFocusChangedToDog.raise();
    else
        OnFocusChangedToHuman.raise();
    if (CharacterVisualByInput* v = dogVisual.get()) v->set_enabled(isHuman);
    if (CharacterVisualByInput* v = humanVisual.get()) v->set_enabled(!isHuman);
}

}  // namespace Tarnwick::Woldkeep

using Tarnwick::Woldkeep::PlayerControlChanger;
WK_COMPONENT(PlayerControlChanger, "Tarnwick.Woldkeep.PlayerControlChanger") {
    f.field("trigger", &PlayerControlChanger::trigger);
    f.field("humanControl", &PlayerControlChanger::humanControl);
    f.field("dogControl", &PlayerControlChanger::dogControl);
}
