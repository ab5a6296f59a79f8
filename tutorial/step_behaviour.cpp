/*
 * Ties a component to one tutorial step, passing the step's start and end on to StartStep and
 * EndStep for as long as the component lives.
 */
#include "tutorial/step_behaviour.h"

#include "engine/data/fields.h"
#include "engine/platform/log.h"

namespace Tarnwick::Tutorials {

void StepBehaviour::on_create() {
    StepSubscribeEvents();
    Step* s = step.get();
    if (s == nullptr) {
        eng::log::error("[StepBehaviour] '" + name() + "' has no step; it never starts.");
        return;
    }
    // Kept apart from step, so on_destroy unhooks from this same step even if step is reassigned.
    subscribed_ = step;
    s->OnStart.add(this, &StepBehaviour::Started);
    s->OnEnd.add(this, &StepBehaviour::Ended);
    // Comes last, so a start raised inside this call finds Started attached.
    s->WakeStep();
}

void StepBehaviour::on_destroy() {
    StepUnsubscribeEvents();
    if (Step* s = subscribed_.get()) {
        s->OnStart.remove(this, &StepBehaviour::Started);
        s->OnEnd.remove(this, &StepBehaviour::Ended);
    }
    subscribed_ = {};
}

void StepBehaviour::Next() {
    Step* s = step.get();
    if (s == nullptr || s->IsComplete()) return;
    if (Tutorial* t = s->GetTutorial()) t->AdvanceStep();
}

}  // namespace Tarnwick::Tutorials

using Tarnwick::Tutorials::StepBehaviour;
WK_COMPONENT(StepBehaviour, "Tarnwick.Tutorials.StepBehaviour") {
    f.field("step", &StepBehaviour::step);
}
