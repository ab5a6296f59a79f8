/*
 * Takes payment for a building's next visual level, one unit of currency at a time, while a
 * collider tagged Player stays in the trigger. Entering starts the Pay routine and leaving stops
 * it; either way StopTest then checks whether the stored remaining cost has come down to 0. That
 * cost is shared by the routine, the label and the completion test. It is created in on_start
 * after the parent's upgrade has been looked up, because its standard value is that upgrade's
 * price.
 */
#include "economy/building_upgrade_buyer.h"

#include <cmath>
#include <string>

#include "economy/currency.h"
#include "economy/remaining_cost.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "engine/ui/text_label.h"
#include "foundation/game_manager.h"
#include "foundation/general_config.h"
#include "persistence/scene_object_ids.h"
#include "resources/i_visual_upgradeable.h"
#include "resources/trigger_event_sender.h"
#include "upgrades/instance_upgrade.h"

namespace Tarnwick::ForgewellFramework {

// visualUpgrade is a raw pointer obtained from a parent component, so the reference to that
// component is tested along with it before the pointer is used.
bool BuildingUpgradeBuyer::Linked() const { return visualUpgrade != nullptr && upgradeOwner_; }

int BuildingUpgradeBuyer::savedLevel() {
    if (!Linked()) return 0;
    // The raw persistable pointer is handed on only while the reference to its owner still holds;
    // otherwise null is passed.
    return visualUpgrade->GetCurrentLevel(persistableOwner_ ? persistable : nullptr);
}

int BuildingUpgradeBuyer::currencyCost() { return Linked() ? visualUpgrade->GetCost(savedLevel()) : 0; }

// Levels count from 0: with a MaxLevel() of 3, saved level 1 still has an upgrade (2 < 3) and
// level 2 has none.
bool BuildingUpgradeBuyer::HasMoreUpgrades() { return Linked() && savedLevel() + 1 < visualUpgrade->MaxLevel(); }

void BuildingUpgradeBuyer::on_create() {
    if (!trigger) {
        eng::log::error("[BuildingUpgradeBuyer] " + scene_object().name() + " has no trigger; it cannot be paid.");
        return;
    }
    trigger->OnEnter.add(this, &BuildingUpgradeBuyer::HandleTriggerEnter);
    trigger->OnExit.add(this, &BuildingUpgradeBuyer::HandleTriggerExit);
    // Remembered apart from the public field, so that on_destroy unsubscribes from the same sender
    // even if `trigger` has been reassigned.
    subscribedTrigger_ = trigger;
}

void BuildingUpgradeBuyer::on_destroy() {
    if (!subscribedTrigger_) return;
    subscribedTrigger_->OnEnter.remove(this, &BuildingUpgradeBuyer::HandleTriggerEnter);
    subscribedTrigger_->OnExit.remove(this, &BuildingUpgradeBuyer::HandleTriggerExit);
}

void BuildingUpgradeBuyer::on_start() {
    if (auto* upgradeable = scene_object().get_component_in_parent<IVisualUpgradeable>()) {
        visualUpgrade = upgradeable->GetVisualUpgrade();
        upgradeOwner_ = dynamic_cast<eng::Component*>(upgradeable);
    } else {
        eng::log::error("No component with IVisualUpgradeable in this game object's parent!");
    }
    if (auto* p = scene_object().get_component_in_parent<Utils::IPersistable>()) {
        persistable = p;
        persistableOwner_ = dynamic_cast<eng::Component*>(p);
    }
    currentCost.emplace(TarnSceneObjectExtensions::GetUniqueID(scene_object()) + "cost", currencyCost());
    RepairRemainingCost(*currentCost, currencyCost(), *this, "BuildingUpgradeBuyer");
    ShowCost();
    // This also deactivates a pad that found no visual upgrade, since HasMoreUpgrades is false
    // when unlinked.
    if (!HasMoreUpgrades()) scene_object().set_active(false);
}

void BuildingUpgradeBuyer::ShowCost() {
    if (priceUI && currentCost) priceUI->set_text(std::to_string(currentCost->Value()));
}

void BuildingUpgradeBuyer::HandleTriggerEnter(eng::Collider& other) {
    // currentCost is empty until on_start has run, so an earlier entry is ignored.
    if (!other.scene_object().compare_tag("Player") || transactionCo.is_running() || !currentCost) return;
    transactionCo = start_routine(Pay());
}

void BuildingUpgradeBuyer::HandleTriggerExit(eng::Collider& other) {
    if (!other.scene_object().compare_tag("Player") || !transactionCo.is_running()) return;
    stop_routine(transactionCo);
    // The last unit may have been paid while the routine was still waiting out its interval, so
    // completion is tested here too. The routine is stopped first, or it could go on paying into
    // the next level's price.
    StopTest();
    transactionCo = {};
}

eng::Routine BuildingUpgradeBuyer::Pay() {
    float t = 0;
    bool reported = false;
    for (;;) {
        // A cost that reaches 0 is noticed here one interval after its last unit. The routine then
        // ends, so the next level is paid from a new entry.
        if (currentCost->Value() <= 0 || !currency || currency->CurrentValue() <= 0) {
            StopTest();
            co_return;
        }
        currency->Spend(1);
        currentCost->SetValue(currentCost->Value() - 1);
        ShowCost();
        float rate = 0;
        if (GeneralConfig* config = GameManager::GeneralConfig())
            rate = config->transactionAcceleration.evaluate(t);
        // Written as a negation so that a NaN rate is caught as well; an infinite one would make
        // the interval 0.
        if (!(rate > 0) || !std::isfinite(rate)) {
            if (!reported)
                eng::log::error("[BuildingUpgradeBuyer] " + scene_object().name() +
                                ": the transaction acceleration curve gives no positive rate at " + std::to_string(t) +
                                " s (or there is no general configuration); paying 1 unit per second.");
            reported = true;
            rate = 1;
        }
        // A rate of 4 gives a wait of 0.25 s, and the curve is next read 0.25 s further on.
        const float interval = 1.0f / rate;
        co_await eng::wait_seconds(interval);
        t += interval;
    }
}

void BuildingUpgradeBuyer::StopTest() {
    if (!currentCost || currentCost->Value() != 0) return;
    // Raised before the level is read again: the listeners advance the building, so the price
    // stored below is that of the new level.
    OnCostPayed.invoke();
    if (HasMoreUpgrades()) {
        currentCost->SetValue(currencyCost());
        ShowCost();
    } else {
        scene_object().set_active(false);
    }
}

}  // namespace Tarnwick::ForgewellFramework

using Tarnwick::ForgewellFramework::BuildingUpgradeBuyer;
WK_COMPONENT(BuildingUpgradeBuyer, "Tarnwick.ForgewellFramework.BuildingUpgradeBuyer") {
    f.field("OnCostPayed", &BuildingUpgradeBuyer::OnCostPayed);
    f.field("currency", &BuildingUpgradeBuyer::currency);
    f.field("trigger", &BuildingUpgradeBuyer::trigger);
    f.field("priceUI", &BuildingUpgradeBuyer::priceUI);
}
