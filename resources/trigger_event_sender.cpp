/*
 * Measures the trigger volume once, at creation, so that `Size()` returns a stored number, and
 * registers both sender types by name.
 */
#include "resources/trigger_event_sender.h"

#include <algorithm>

#include "engine/data/fields.h"

namespace Tarnwick::ForgewellFramework {

void TriggerEventSender::on_create() {
    size_ = 0;
    eng::Collider* volume = myCollider.get();
    if (auto* sphere = dynamic_cast<eng::SphereCollider*>(volume)) {
        // A null `volume` fails both casts and leaves 0. Later changes to the collider do not
        // reach `size_`.
        size_ = sphere->radius;
    } else if (auto* box = dynamic_cast<eng::BoxCollider*>(volume)) {
        size_ = std::max({box->size.x, box->size.y, box->size.z});
    }
}

}  // namespace Tarnwick::ForgewellFramework

WK_COMPONENT(Tarnwick::ForgewellFramework::TriggerEventSender, "Tarnwick.ForgewellFramework.TriggerEventSender") {
    f.field("myCollider", &Tarnwick::ForgewellFramework::TriggerEventSender::myCollider);
}
WK_COMPONENT(Tarnwick::ForgewellFramework::TriggerEventSenderStay,
             "Tarnwick.ForgewellFramework.TriggerEventSenderStay") {
    f.base<Tarnwick::ForgewellFramework::TriggerEventSender>();
}
