#pragma once
/// The farm's step components, one per kind of goal; each completes its step from a game event.
///   WaitForInputsStep     any joystick touch
///   GoToDogStep           control passes to the dog
///   TakeSheepToShaveStep  the `targetSheepNumber`-th sheep entering a queue during the step
///   GoToTreadmillStep     a watched holder (the machine's energy) becomes full
///   CollectWoolStep       the herder holds exactly `targetQuantity` of `targetResource` (catches up)
///   LookAtClientStep      the camera finished its look at the first customer
///   GoToClientStep        a trade from the herder filled its receiver
///   ExpandFarmStep        a tile was bought (catches up)
#include "engine/core/object.h"
#include "engine/event/event.h"
#include "engine/routine/routine.h"
#include "tutorial/step_behaviour.h"

namespace Tarnwick::Bank {
class Currency;
}
namespace Tarnwick::ForgewellFramework {
class ResourceHolder;
class Tile;
class TradeTickInfo;
}  // namespace Tarnwick::ForgewellFramework
namespace Tarnwick::Inputs {
class JoystickMovementInputStrategy;
}
namespace eng {
class SplineFollower;
}

namespace Tarnwick::Woldkeep::Tutorial {

class WaitForInputsStep : public Tutorials::StepBehaviour {
  public:
    inline static eng::StaticEvent<> OnPlayerFirstInput;
    bool gotToFirstInput = false;

    bool hasJoystick() const;
    void StepSubscribeEvents() override;
    void StepUnsubscribeEvents() override;

  private:
    void Input();
    eng::Routine WaitForJoystick();
    eng::Ref<Inputs::JoystickMovementInputStrategy> joystick_;
};

class GoToDogStep : public Tutorials::StepBehaviour {
  public:
    void StepSubscribeEvents() override;
    void StepUnsubscribeEvents() override;

  private:
    void FocusedDog();
};

class TakeSheepToShaveStep : public Tutorials::StepBehaviour {
  public:
    int targetSheepNumber = 8;
    int currentSheepNumber = 0;
    void StepSubscribeEvents() override;
    void StepUnsubscribeEvents() override;

  private:
    void Entered(eng::SplineFollower* unit);
};

class GoToTreadmillStep : public Tutorials::StepBehaviour {
  public:
    void StepSubscribeEvents() override;
    void StepUnsubscribeEvents() override;

  private:
    void HolderFull(ForgewellFramework::ResourceHolder* holder);
};

class CollectWoolStep : public Tutorials::StepBehaviour {
  public:
    eng::Ref<Bank::Currency> targetResource;
    int targetQuantity = 5;
    void StepSubscribeEvents() override;
    void StepUnsubscribeEvents() override;

  private:
    void Changed(ForgewellFramework::ResourceHolder* holder);
};

class LookAtClientStep : public Tutorials::StepBehaviour {
  public:
    void StepSubscribeEvents() override;
    void StepUnsubscribeEvents() override;

  private:
    void Finished();
};

class GoToClientStep : public Tutorials::StepBehaviour {
  public:
    void StepSubscribeEvents() override;
    void StepUnsubscribeEvents() override;

  private:
    void Tick(ForgewellFramework::TradeTickInfo* tick);
    eng::Routine CheckNextFrame(eng::Ref<ForgewellFramework::ResourceHolder> giver,
                                eng::Ref<ForgewellFramework::ResourceHolder> receiver);
};

class ExpandFarmStep : public Tutorials::StepBehaviour {
  public:
    void StepSubscribeEvents() override;
    void StepUnsubscribeEvents() override;

  private:
    void TileBought(ForgewellFramework::Tile* tile);
};

/// Calls `StepBehaviour::Next()` until the behaviour's own step counts as complete: once while it
/// is current, and past every earlier step when it was not reached yet.
void CatchUp(Tutorials::StepBehaviour& behaviour);

}  // namespace Tarnwick::Woldkeep::Tutorial
