#pragma once
/// The helpers' brain: collects from traders that will give to its holder until it is full (or has
/// waited long enough while carrying something), then delivers to traders that will take from it
/// until it is empty (or has waited long enough), choosing traders from the game manager's list.
/// While the holder is marked as trading it drops its target every step and stands still.
#include "characters/cargo_mover_state.h"
#include "characters/target_follower_brain.h"

namespace Tarnwick::ForgewellFramework {

class ResourceHolder;
class ResourceTrader;

class CargoMoverBrain : public TargetFollowerBrain {
public:
    /// Seconds collecting without a trader, while carrying something, before delivering.
    float waitingTimeToGoDeliver = 3.0f;
    /// Seconds delivering without a trader before collecting again.
    float waitingTimeToGoCollect = 6.0f;
    CargoMoverState currentState = CargoMoverState::Collecting;
    eng::Ref<ResourceHolder> resourceHolder;
    eng::Ref<ResourceTrader> targetTrader;
    /// Seconds waited in the current phase without a trader; reset only on a phase switch.
    float timerToChangeState = 0.0f;

    /// The follower set-up, then takes the character's holder.
    void OnAwake(CharacterControl* characterControl) override;
    /// The current phase's update (only while no live target or a live trader), then the follower step.
    void PhysicsTick() override;

private:
    void UpdateCollecting();
    void UpdateDelivering();
    void DropTarget();
    void SwitchTo(CargoMoverState state);
    /// The first trader (in the game manager's order) that agrees; null when none does.
    ResourceTrader* FindTrader(bool collect) const;
};

}  // namespace Tarnwick::ForgewellFramework
