#pragma once
/// A pad that walks a building through its visual upgrade levels: while the herder stands on it,
/// coins are paid one at a time at the rate of the general configuration's acceleration curve;
/// each level paid raises `OnCostPayed` (the wiring advances the building), and after the last
/// level the pad deactivates itself.
#include <optional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/bound_event.h"
#include "engine/physics/collider.h"
#include "engine/routine/routine.h"
#include "persistence/persistable.h"
#include "persistence/persistent_values.h"

namespace eng::ui {
class TextLabel;
}
namespace Tarnwick::Bank {
class Currency;
}
namespace Tarnwick::Upgrades {
class InstanceUpgrade;
}

namespace Tarnwick::ForgewellFramework {

class TriggerEventSender;

class BuildingUpgradeBuyer : public eng::Component {
public:
    eng::BoundEvent<> OnCostPayed;
    eng::Ref<Bank::Currency> currency;
    eng::Ref<TriggerEventSender> trigger;
    eng::Ref<eng::ui::TextLabel> priceUI;
    /// The remaining cost, under the scene object's unique id + "cost"; standard value `currencyCost`.
    std::optional<SaveSystem::PersistentInt> currentCost;
    eng::RoutineHandle transactionCo;
    /// The building's visual upgrade (of the nearest visual-upgradeable in the parent chain).
    Upgrades::InstanceUpgrade* visualUpgrade = nullptr;
    /// The nearest persistable in the parent chain.
    Utils::IPersistable* persistable = nullptr;

    int savedLevel();
    int currencyCost();
    bool HasMoreUpgrades();

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

private:
    void HandleTriggerEnter(eng::Collider& other);
    void HandleTriggerExit(eng::Collider& other);
    eng::Routine Pay();
    void StopTest();
    void ShowCost();
    bool Linked() const;
    eng::Ref<TriggerEventSender> subscribedTrigger_;
    eng::Ref<eng::Component> upgradeOwner_;
    eng::Ref<eng::Component> persistableOwner_;
};

}  // namespace Tarnwick::ForgewellFramework
