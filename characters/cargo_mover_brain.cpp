/*
 * Runs a two-phase loop that steers a carrier between traders. Each physics step may update the
 * current phase, which keeps, replaces or drops the chosen trader, and the follower base then
 * moves towards whatever target is left. The target and the trader are set and cleared together
 * here, and the trader's reference also tells this brain's own targets from those set elsewhere.
 */
#include "characters/cargo_mover_brain.h"

#include "characters/character_control.h"
#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "engine/time/clock.h"
#include "foundation/game_manager.h"
#include "resources/resource_holder.h"
#include "resources/resource_trader.h"

namespace Tarnwick::ForgewellFramework {

void CargoMoverBrain::OnAwake(CharacterControl* owner) {
    TargetFollowerBrain::OnAwake(owner);
    if (owner == nullptr) return;
    // Without a holder both phase updates return at once, so the character can then only follow a
    // target set from elsewhere.
    resourceHolder = owner->get_component<ResourceHolder>();
    if (!resourceHolder)
        eng::log::error("[CargoMoverBrain] " + owner->scene_object().name() + " has no ResourceHolder: it has nothing to carry");
}

void CargoMoverBrain::PhysicsTick() {
    // A target set by someone else while no trader is chosen is followed as it is.
    if (target() == nullptr || targetTrader) {
        if (currentState == CargoMoverState::Collecting)
            UpdateCollecting();
        else
            UpdateDelivering();
    }
    // Runs after the phase update, so a target chosen or dropped above already counts in this
    // step.
    TargetFollowerBrain::PhysicsTick();
}

void CargoMoverBrain::UpdateCollecting() {
    ResourceHolder* holder = resourceHolder.get();
    if (holder == nullptr) return;
    if (holder->IsTrading()) return DropTarget();
    // A trader that still agrees is kept, so the carrier does not switch between traders while
    // walking.
    if (ResourceTrader* trader = targetTrader.get())
        if (trader->GetTradeIsAgreedCollect(trader->VendorHolder(), holder)) return;

    const int carried = holder->CurrentResources().GetTotalResourceCount();
    // Compares total counts over all resources: 5 of 8 keeps looking for a trader, 8 of 8 falls
    // through to delivering.
    if (carried != holder->MaxCapacity().GetTotalResourceCount()) {
        // Dropped before the search, so that when no trader is found the old one is not followed
        // any further.
        DropTarget();
        if (ResourceTrader* found = FindTrader(true)) {
            targetTrader = found;
            SetTarget(&found->scene_object());
            return;
        }
        if (carried >= 1) {
            // Grows only in steps that find no trader, and finding one does not clear it: with a
            // limit of 3 seconds, waits of 2 and then just over 1 second add up to a switch. An
            // empty carrier never gets here and goes on collecting.
            timerToChangeState += eng::time::delta_time();
            if (waitingTimeToGoDeliver < timerToChangeState) SwitchTo(CargoMoverState::Delivering);
        }
        return;
    }
    SwitchTo(CargoMoverState::Delivering);
    // The trader was chosen for giving, so it must not carry over; with no target, the next step
    // runs the delivering update.
    DropTarget();
}

void CargoMoverBrain::UpdateDelivering() {
    ResourceHolder* holder = resourceHolder.get();
    if (holder == nullptr) return;
    if (holder->IsTrading()) return DropTarget();
    // The trader is kept only while the target is live too; if the target is gone, the search
    // below starts afresh.
    if (ResourceTrader* trader = targetTrader.get())
        if (target() != nullptr && trader->GetTradeIsAgreedDeliver(trader->VendorHolder(), holder)) return;

    if (holder->CurrentResources().GetTotalResourceCount() > 0) {
        DropTarget();
        if (ResourceTrader* found = FindTrader(false)) {
            targetTrader = found;
            SetTarget(&found->scene_object());
            return;
        }
        timerToChangeState += eng::time::delta_time();
        // Gives up on delivering while still loaded, so the carrier can top up if there is room.
        if (waitingTimeToGoCollect < timerToChangeState) SwitchTo(CargoMoverState::Collecting);
        return;
    }
    SwitchTo(CargoMoverState::Collecting);
    DropTarget();
}

void CargoMoverBrain::DropTarget() {
    SetTarget(nullptr);
    targetTrader.reset();
}

void CargoMoverBrain::SwitchTo(CargoMoverState state) {
    currentState = state;
    // The timer is shared by both phases, so it must start from zero or the new phase would
    // inherit the old wait.
    timerToChangeState = 0.0f;
}

// Callers have already checked the holder for null. The first agreeing trader in list order wins,
// not the nearest, and traders whose vendor is the carrier's own holder are skipped.
ResourceTrader* CargoMoverBrain::FindTrader(bool collect) const {
    ResourceHolder* holder = resourceHolder.get();
    for (const eng::Ref<ResourceTrader>& ref : GameManager::ResourceTraders()) {
        ResourceTrader* trader = ref.get();
        if (trader == nullptr) continue;
        ResourceHolder* vendor = trader->VendorHolder();
        if (vendor == nullptr || vendor == holder) continue;
        const bool agreed = collect ? trader->GetTradeIsAgreedCollect(vendor, holder)
                                    : trader->GetTradeIsAgreedDeliver(vendor, holder);
        if (agreed) return trader;
    }
    return nullptr;
}

}  // namespace Tarnwick::ForgewellFramework

namespace fw = Tarnwick::ForgewellFramework;

WK_ENUM_NAMES(fw::CargoMoverState, "Collecting", "Delivering");
WK_ASSET(fw::CargoMoverBrain, "Tarnwick.ForgewellFramework.CargoMoverBrain") {
    f.base<fw::TargetFollowerBrain>();
    f.field("waitingTimeToGoDeliver", &fw::CargoMoverBrain::waitingTimeToGoDeliver);
    f.field("waitingTimeToGoCollect", &fw::CargoMoverBrain::waitingTimeToGoCollect);
    // Registered as a field, so an asset can be authored to start in the delivering phase.
    f.field("currentState", &fw::CargoMoverBrain::currentState);
}
