#pragma once
/// The indicator that a customer has waited too long, shown while the player herds. Customers are
/// recorded with their arrival time when spawned and forgotten when served; the check only ever
/// turns the indicator on, and only entering the management area turns it off.
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class SceneObject;
}

namespace Tarnwick::Woldkeep {

class ConsumerWaitingText : public eng::Component {
public:
    /// The indicator.
    eng::Ref<eng::SceneObject> consumerWaitingText;
    /// Seconds of waiting after which a customer waits too long (strictly more is needed).
    float consumerMaxWaitingTime = 0.0f;
    /// Unserved customers and their arrival game time, in arrival order.
    std::vector<std::pair<eng::Ref<eng::SceneObject>, float>> waitingCustomers;
    /// The player is in the herding area, as last announced.
    bool isOnHerdingArea = false;
    /// The result of the last check.
    bool hasCustomerWaiting = false;

    /// Shows or hides the indicator.
    void SetActiveConsumerWaitingText(bool active);

    void on_enable() override;
    void on_disable() override;
    void on_physics_step() override;

private:
    void HandleConsumerSpawned(eng::SceneObject* customer);
    void HandleConsumerFull(eng::SceneObject* customer);
    void HandleEnterHerdingArea();
    void HandleEnterManagementArea();
    void Check();
};

}  // namespace Tarnwick::Woldkeep
