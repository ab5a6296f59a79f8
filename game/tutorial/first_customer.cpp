/*
 * Stages the tutorial's early customers: one component points a camera at a newly spawned consumer
 * for a while, and two others overwrite the size of an order through a shared helper. The camera
 * reacts to a single spawn and then stops listening. The order components depend on a tutorial
 * step: one changes consumers that spawn while the step is active and destroys itself when the
 * step ends, the other changes a holder it is given, once at start.
 */
#include "game/tutorial/first_customer.h"

#include "characters/consumer_spawner.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "resources/holder_resources_to_text.h"
#include "resources/resource_holder.h"

namespace Tarnwick::Woldkeep {

using ForgewellFramework::ConsumerSpawner;
using ForgewellFramework::ResourceHolder;

// Changes the first pair of the capacity and no other; with no pair, or a null one, holder and
// label stay as they are. The label is updated after the write so that it does not work from the
// old quantity.
void SetFirstOrderQuantity(ResourceHolder& holder, HolderResourcesToText* label, int quantity) {
    const ForgewellFramework::ResourcePack capacity = holder.MaxCapacity();
    const auto pairs = capacity.Pairs();
    if (pairs.empty() || !pairs.front()) return;
    pairs.front()->quantity = quantity;
    if (label != nullptr) label->UpdateResources();
}

// ClientFocusedCamera -------------------------------------------------------------------------

void ClientFocusedCamera::on_create() {
    if (!virtualCamera)
        virtualCamera =
            eng::Ref<eng::camera::VirtualCamera>(scene_object().get_component<eng::camera::VirtualCamera>());
}

void ClientFocusedCamera::on_start() {
    ConsumerSpawner::OnConsumerSpawned.add(this, &ClientFocusedCamera::Spawned);
    listening_ = true;
}

void ClientFocusedCamera::on_destroy() {
    if (listening_) ConsumerSpawner::OnConsumerSpawned.remove(this, &ClientFocusedCamera::Spawned);
    listening_ = false;
}

void ClientFocusedCamera::Spawned(eng::SceneObject* consumer) {
    if (!listening_ || consumer == nullptr) return;
    const glm::vec3 at = consumer->transform().position();
    glm::vec3 own = transform().position();
    // Keeps the camera's height and takes the rest from the consumer: from (0, 12, 0) with a
    // consumer at (5, 0, -3) it moves to (5, 12, -3), straight above it.
    own.x = at.x, own.z = at.z;
    transform().set_position(own);
    transform().look_at(at);
    if (eng::camera::VirtualCamera* cam = virtualCamera.get()) {
        cam->follow = eng::Ref<eng::SceneObject>(consumer);
        cam->look_at = eng::Ref<eng::SceneObject>(consumer);
        // Holds for `duration` seconds, until LookAway sets 1. The follow and look-at targets are
        // not reset.
        cam->priority = 11;
    }
    // One consumer is enough: the flag makes a further call return at once and tells on_destroy
    // that there is nothing left to remove.
    listening_ = false;
    ConsumerSpawner::OnConsumerSpawned.remove(this, &ClientFocusedCamera::Spawned);
    start_routine(LookAway());
}

eng::Routine ClientFocusedCamera::LookAway() {
    co_await eng::wait_seconds(duration);
    if (eng::camera::VirtualCamera* cam = virtualCamera.get()) cam->priority = 1;
    // Raised even if the camera has gone, so that whatever waits for the end of the shot still
    // goes on.
    OnFinishedLookingAtClient.raise();
}

// FirstConsumerResources ----------------------------------------------------------------------

void FirstConsumerResources::on_create() {
    if (Tutorials::Step* s = step.get()) {
        // The step and spawner subscribed to are remembered, so that on_destroy removes the
        // handlers from those same objects even if the fields change.
        endSubscribed_ = step;
        s->OnEnd.add(this, &FirstConsumerResources::Ended);
    }
}

void FirstConsumerResources::on_start() {
    Tutorials::Step* s = step.get();
    // Without a running tutorial the component has no work and removes itself before it listens
    // for consumers.
    if (s == nullptr || s->GetTutorial() == nullptr || s->GetTutorial()->IsDone()) {
        eng::World::current().destroy(*this);
        return;
    }
    if (ConsumerSpawner* sp = spawner.get()) {
        spawnSubscribed_ = spawner;
        sp->OnConsumerSpawnedInstance.add(this, &FirstConsumerResources::Spawned);
    }
}

void FirstConsumerResources::on_destroy() {
    if (Tutorials::Step* s = endSubscribed_.get()) s->OnEnd.remove(this, &FirstConsumerResources::Ended);
    if (ConsumerSpawner* sp = spawnSubscribed_.get())
        sp->OnConsumerSpawnedInstance.remove(this, &FirstConsumerResources::Spawned);
    endSubscribed_ = {};
    spawnSubscribed_ = {};
}

void FirstConsumerResources::Spawned(eng::SceneObject* consumer) {
    // Tested at each spawn, so every consumer that appears during the step gets the quantity, not
    // just the first, and those before or after it keep their own.
    if (consumer == nullptr || !step || !step->IsActive()) return;
    ResourceHolder* holder = consumer->get_component_in_children<ResourceHolder>();
    if (holder == nullptr) return;
    SetFirstOrderQuantity(*holder, consumer->get_component_in_children<HolderResourcesToText>(),
                          resourceQuantity);
}

void FirstConsumerResources::Ended() {
    eng::World::current().destroy(*this);
}

// ConsumerHolderModifier ----------------------------------------------------------------------

void ConsumerHolderModifier::on_start() {
    Tutorials::Step* s = step.get();
    // Looked at once, at start: a step already complete leaves the order unchanged, and one
    // completed later does not undo it.
    if (s == nullptr || s->IsComplete() || !holder) return;
    SetFirstOrderQuantity(*holder, holderText.get(), 3);
}

}  // namespace Tarnwick::Woldkeep

using namespace Tarnwick::Woldkeep;

WK_COMPONENT(ClientFocusedCamera, "Tarnwick.Woldkeep.ClientFocusedCamera") {
    f.field("duration", &ClientFocusedCamera::duration);
    f.field("virtualCamera", &ClientFocusedCamera::virtualCamera);
}
WK_COMPONENT(FirstConsumerResources, "Tarnwick.Woldkeep.FirstConsumerResources") {
    f.field("spawner", &FirstConsumerResources::spawner);
    f.field("step", &FirstConsumerResources::step);
    f.field("resourceQuantity", &FirstConsumerResources::resourceQuantity);
}
WK_COMPONENT(ConsumerHolderModifier, "Tarnwick.Woldkeep.ConsumerHolderModifier") {
    f.field("step", &ConsumerHolderModifier::step);
    f.field("holder", &ConsumerHolderModifier::holder);
    f.field("holderText", &ConsumerHolderModifier::holderText);
}
