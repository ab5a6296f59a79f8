#pragma once
/// The base of the game's step components: on creation it subscribes its own events and its step's
/// start and end, then asks the step's tutorial to start (so the tutorial begins, or resumes,
/// when the component of the current step is created).
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "tutorial/tutorial.h"

namespace Tarnwick::Tutorials {

class StepBehaviour : public eng::Component {
  public:
    eng::Ref<Step> step;

    void on_create() override;
    void on_destroy() override;
    virtual void StepSubscribeEvents() {}
    virtual void StepUnsubscribeEvents() {}
    virtual void StartStep() {}
    virtual void EndStep() {}
    /// Advances the tutorial unless this component's step is complete already.
    void Next();

  private:
    eng::Ref<Step> subscribed_;
    void Started() { StartStep(); }
    void Ended() { EndStep(); }
};

}  // namespace Tarnwick::Tutorials
