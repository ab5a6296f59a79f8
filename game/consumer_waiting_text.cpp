/*
 * Warns a herding player that a customer has been waiting too long. Spawn and full events keep the
 * list of waiting customers up to date in either area, while the times are compared only on
 * entering the herding area and on physics steps spent there. Waiting done while the player was in
 * the yard therefore counts in full.
 */
#include "game/consumer_waiting_text.h"

#include <algorithm>

#include "characters/consumer_spawner.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/event/method_registry.h"
#include "engine/time/clock.h"
#include "game/player_area_changer.h"

namespace Tarnwick::Woldkeep {

using ForgewellFramework::ConsumerSpawner;

void ConsumerWaitingText::SetActiveConsumerWaitingText(bool active) {
    if (eng::SceneObject* indicator = consumerWaitingText.get()) indicator->set_active(active);
}

// The subscriptions follow the enabled state, so customers spawned or served while this is
// disabled are not noted.
void ConsumerWaitingText::on_enable() {
    PlayerAreaChanger::OnEnterHerdingArea.add(this, &ConsumerWaitingText::HandleEnterHerdingArea);
    PlayerAreaChanger::OnEnterManagementArea.add(this, &ConsumerWaitingText::HandleEnterManagementArea);
    ConsumerSpawner::OnConsumerSpawned.add(this, &ConsumerWaitingText::HandleConsumerSpawned);
    ConsumerSpawner::OnConsumerFull.add(this, &ConsumerWaitingText::HandleConsumerFull);
}

void ConsumerWaitingText::on_disable() {
    PlayerAreaChanger::OnEnterHerdingArea.remove(this, &ConsumerWaitingText::HandleEnterHerdingArea);
    PlayerAreaChanger::OnEnterManagementArea.remove(this, &ConsumerWaitingText::HandleEnterManagementArea);
    ConsumerSpawner::OnConsumerSpawned.remove(this, &ConsumerWaitingText::HandleConsumerSpawned);
    ConsumerSpawner::OnConsumerFull.remove(this, &ConsumerWaitingText::HandleConsumerFull);
}

void ConsumerWaitingText::on_physics_step() {
    if (isOnHerdingArea) Check();
}

void ConsumerWaitingText::HandleConsumerSpawned(eng::SceneObject* customer) {
    if (customer == nullptr) return;
    // A customer announced twice keeps the first arrival time, so a repeated event cannot restart
    // the wait.
    const bool known = std::any_of(waitingCustomers.begin(), waitingCustomers.end(),
                                   [customer](const auto& entry) { return entry.first.get() == customer; });
    if (!known) waitingCustomers.emplace_back(customer, eng::time::time());
}

void ConsumerWaitingText::HandleConsumerFull(eng::SceneObject* customer) {
    std::erase_if(waitingCustomers, [customer](const auto& entry) { return entry.first.get() == customer; });
}

void ConsumerWaitingText::HandleEnterHerdingArea() {
    isOnHerdingArea = true;
    // Checks at once, so a wait that is already too long shows without a delay until the next
    // physics step.
    Check();
}

// The list is left alone: waits go on counting and are judged again on the next entry to the
// herding area.
void ConsumerWaitingText::HandleEnterManagementArea() {
    isOnHerdingArea = false;
    hasCustomerWaiting = false;
    SetActiveConsumerWaitingText(false);
}

void ConsumerWaitingText::Check() {
    // A customer destroyed without being served waits no more.
    std::erase_if(waitingCustomers, [](const auto& entry) { return !entry.first; });
    // Only the flag is recomputed here. If the late customer has been served since, the flag drops
    // to false while the indicator stays as it was.
    hasCustomerWaiting = false;
    const float now = eng::time::time();
    for (const auto& [customer, arrival] : waitingCustomers) {
        // With a limit of 10, a customer who arrived at 5 is not late at 15 but is at 15.1. One
        // late customer is enough, so the search ends there.
        if (now - arrival > consumerMaxWaitingTime) {
            hasCustomerWaiting = true;
            SetActiveConsumerWaitingText(true);
            return;
        }
    }
}

}  // namespace Tarnwick::Woldkeep

WK_COMPONENT(Tarnwick::Woldkeep::ConsumerWaitingText, "Tarnwick.Woldkeep.ConsumerWaitingText") {
    using Tarnwick::Woldkeep::ConsumerWaitingText;
    f.field("consumerWaitingText", &ConsumerWaitingText::consumerWaitingText);
    f.field("consumerMaxWaitingTime", &ConsumerWaitingText::consumerMaxWaitingTime);
}
WK_EXPOSE(Tarnwick::Woldkeep::ConsumerWaitingText, SetActiveConsumerWaitingText);
