/*
 * Turns a trigger volume's enter and exit events into static requests to open or close the upgrade
 * screen, so the station needs no reference to the screen. The subscriptions last from on_create
 * to on_destroy.
 */
#include "upgrades/upgrader.h"

#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "resources/trigger_event_sender.h"

namespace Tarnwick::Woldkeep {

void Upgrader::on_create() {
    ForgewellFramework::TriggerEventSender* volume = trigger.get();
    if (!volume) {
        eng::log::error("[Upgrader] " + scene_object().name() + ": no trigger set; the upgrade screen cannot open");
        return;
    }
    volume->OnEnter.add(this, &Upgrader::OnTriggerEnter);
    volume->OnExit.add(this, &Upgrader::OnTriggerExit);
    // Kept apart from trigger so that the handlers are removed from the volume they were added to,
    // even if trigger is changed later.
    subscribedTrigger_ = trigger;
}

void Upgrader::on_destroy() {
    if (ForgewellFramework::TriggerEventSender* volume = subscribedTrigger_.get()) {
        volume->OnEnter.remove(this, &Upgrader::OnTriggerEnter);
        volume->OnExit.remove(this, &Upgrader::OnTriggerExit);
    }
    subscribedTrigger_.reset();
}

void Upgrader::OnTriggerEnter(eng::Collider& /*other*/) { OnMustOpenScreen.raise(); }

void Upgrader::OnTriggerExit(eng::Collider& /*other*/) { OnMustCloseScreen.raise(); }

}  // namespace Tarnwick::Woldkeep

WK_COMPONENT(Tarnwick::Woldkeep::Upgrader, "Tarnwick.Woldkeep.Upgrader") {
    f.field("trigger", &Tarnwick::Woldkeep::Upgrader::trigger);
}
