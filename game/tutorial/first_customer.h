#pragma once
/// The tutorial's first customer: the camera's look at him and his smaller order.
///   ClientFocusedCamera     the first customer spawned: its virtual camera (priority 11) follows and
///                           looks at him for `duration` s, then drops to 1 (`OnFinishedLookingAtClient`)
///   FirstConsumerResources  customers of `spawner` spawned while `step` is current order `resourceQuantity`
///   ConsumerHolderModifier  on a customer: its order becomes 3 while `step` is not complete
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/event.h"
#include "engine/routine/routine.h"
#include "tutorial/tutorial.h"

namespace eng::camera {
class VirtualCamera;
}
namespace Tarnwick::ForgewellFramework {
class ConsumerSpawner;

class ResourceHolder;
}  // namespace Tarnwick::ForgewellFramework

namespace Tarnwick::Woldkeep {

class HolderResourcesToText;

class ClientFocusedCamera : public eng::Component {
  public:
    inline static eng::StaticEvent<> OnFinishedLookingAtClient;
    float duration = 3.0f;
    eng::Ref<eng::camera::VirtualCamera> virtualCamera;

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

  private:
    void Spawned(eng::SceneObject* consumer);
    eng::Routine LookAway();
    bool listening_ = false;
};

class FirstConsumerResources : public eng::Component {
  public:
    eng::Ref<ForgewellFramework::ConsumerSpawner> spawner;
    eng::Ref<Tutorials::Step> step;
    int resourceQuantity = 3;

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

  private:
    void Spawned(eng::SceneObject* consumer);
    void Ended();
    eng::Ref<Tutorials::Step> endSubscribed_;
    eng::Ref<ForgewellFramework::ConsumerSpawner> spawnSubscribed_;
};

class ConsumerHolderModifier : public eng::Component {
  public:
    eng::Ref<Tutorials::Step> step;
    eng::Ref<ForgewellFramework::ResourceHolder> holder;
    eng::Ref<HolderResourcesToText> holderText;
    void on_start() override;
};

/// Sets the quantity of the first entry of `holder`'s capacity (a customer's order) and refreshes
/// the order label, when there is one.
void SetFirstOrderQuantity(ForgewellFramework::ResourceHolder& holder, HolderResourcesToText* label,
                           int quantity);

}  // namespace Tarnwick::Woldkeep
