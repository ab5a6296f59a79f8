/*
 * Moves a tutorial through its steps by one stored integer, the number of steps completed.
 * WakeStep asks for a start, and StartTutorial grants it just to the current step. AdvanceStep
 * ends that step, stores the next position and starts the step after it. SetProgress and StartStep
 * call back into AdvanceStep once a count has reached its goal, so one call can run through
 * several steps.
 */
#include "tutorial/tutorial.h"

#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "engine/platform/prefs.h"
#include "persistence/progress_commit.h"

namespace Tarnwick::Tutorials {

int Tutorial::Index() const {
    return eng::prefs::get_int(TutorialDoneKey, 0);
}

// The position and the progress counts go with the save's progress (a tile bought completes a
// step), so they are written through the progress commit, which flushes them with it.
void Tutorial::SetIndex(int index) {
    SaveSystem::ProgressCommit::SetPreferenceInt(TutorialDoneKey, index);
}

Step* Tutorial::CurrentStep() const {
    if (steps.empty()) return nullptr;
    const int n = static_cast<int>(steps.size());
    // The second modulo brings a negative index into range: with 3 steps, 3 gives 0 and -1 gives
    // 2.
    const int at = ((Index() % n) + n) % n;
    return steps[static_cast<std::size_t>(at)].get();
}

void Tutorial::StartTutorial(Step* step) {
    if (skipped || IsDone()) {
        Skip();
        return;
    }
    // This comes after the done check, so a finished tutorial is not restarted, and before
    // CurrentStep, so the step compared below is the first one.
    if (!savePerStates) SetIndex(0);
    Step* current = CurrentStep();
    if (step == nullptr || step != current) return;
    OnTutorialStarted.raise();
    OnTutorialStepChanged.raise(current);
    current->StartStep();
}

void Tutorial::AdvanceStep() {
    Step* current = CurrentStep();
    if (current == nullptr) {
        eng::log::warning("[Tutorial] '" + name() + "' has no steps; nothing to advance.");
        return;
    }
    current->EndStep();
    // Stored between the two events: OnEnd listeners still see the ended step as current,
    // OnTutorialAdvanced listeners see the new position.
    SetIndex(Index() + 1);
    OnTutorialAdvanced.raise(this);
    // CurrentStep wraps round, so the end has to be found from the index; with 3 steps, index 3
    // would otherwise start the first step again.
    if (Index() < static_cast<int>(steps.size())) {
        Step* next = CurrentStep();
        OnTutorialStepChanged.raise(next);
        next->StartStep();
    } else {
        OnTutorialEnded.raise();
    }
}

void Tutorial::Skip() {
    SetIndex(static_cast<int>(steps.size()));
    OnTutorialSkipped.raise();
}

void Tutorial::ResetTutorial() {
    SetIndex(0);
    OnTutorialStarted.raise();
}

int Tutorial::IndexOfStep(const Step* step) const {
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i].get() == step) return static_cast<int>(i);
    return -1;
}

void Tutorial::AddStep(Step* step) {
    steps.emplace_back(step);
}

bool Step::IsActive() const {
    Tutorial* t = tutorial.get();
    return t != nullptr && t->CurrentStep() == this;
}

int Step::Progress() const {
    return eng::prefs::get_int(ProgressKey(), 0);
}

void Step::SetProgress(int value) {
    SaveSystem::ProgressCommit::SetPreferenceInt(ProgressKey(), value);
    // IsActive is false without a tutorial, so the pointer is set when it is used here.
    if (Progress() >= progressCount && IsActive()) tutorial->AdvanceStep();
}

bool Step::IsComplete() const {
    Tutorial* t = tutorial.get();
    return t == nullptr || t->IsComplete(this);
}

void Step::WakeStep() {
    if (Tutorial* t = tutorial.get())
        t->StartTutorial(this);
    else
        eng::log::error("[Step] '" + name() + "' belongs to no tutorial; it never starts.");
}

void Step::StartStep() {
    OnAnyStepStarted.raise(this);
    OnStart.raise();
    // A count already at its goal, or a goal of 0, completes the step as soon as it starts.
    if (Progress() >= progressCount && tutorial) tutorial->AdvanceStep();
}

void Step::Next() {
    if (Tutorial* t = tutorial.get()) t->AdvanceStep();
}

}  // namespace Tarnwick::Tutorials

using Tarnwick::Tutorials::Step;
using Tarnwick::Tutorials::Tutorial;

WK_ASSET(Tutorial, "Tarnwick.Tutorials.Tutorial") {
    f.field("skipped", &Tutorial::skipped);
    f.field("savePerStates", &Tutorial::savePerStates);
    f.field("steps", &Tutorial::steps);
}
WK_ASSET(Step, "Tarnwick.Tutorials.Step") {
    f.field("tutorial", &Step::tutorial);
    f.field("hasProgress", &Step::hasProgress);
    f.field("progressCount", &Step::progressCount);
    f.field("Id", &Step::Id);
}
