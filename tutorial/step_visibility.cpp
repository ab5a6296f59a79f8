/*
 * Switches scene objects on and off as tutorial steps start, end or change. Each component
 * subscribes to a step or tutorial when it is created or started, and applies its rule again when
 * an event arrives. What it subscribed to is kept apart from the configured reference, so that
 * destruction unhooks from the same object. Variants of ShowDuringStep change either the rule or
 * what gets switched, by overriding its methods.
 */
#include "tutorial/step_visibility.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/data/fields.h"

namespace Tarnwick::Tutorials {

namespace {
// Touches direct children only; the parent's own active flag stays as it was.
void SetChildrenActive(eng::Transform& parent, bool active) {
    for (eng::Transform* c : parent.children())
        c->scene_object().set_active(active);
}
}  // namespace

// ShowDuringStep ------------------------------------------------------------------------------

bool ShowDuringStep::TutorialDone() const {
    // A missing step, or a step without a tutorial, counts as done, which lets UpdateStep fall
    // through to existsAfterTutorialEnded.
    Step* s = step.get();
    return s == nullptr || s->GetTutorial() == nullptr || s->GetTutorial()->IsDone();
}

void ShowDuringStep::on_start() {
    if (Step* s = step.get()) {
        subscribed_ = step;
        s->OnStart.add(this, &ShowDuringStep::Started);
        s->OnEnd.add(this, &ShowDuringStep::Ended);
    }
    // Sets the first state by asking the step, since it may have started before this component
    // subscribed.
    UpdateStep();
}

// An active step in a running tutorial shows the target. In every other case
// existsAfterTutorialEnded decides alone; existsAfterStep is read only in EndStep.
void ShowDuringStep::UpdateStep() {
    Step* s = step.get();
    if (s != nullptr && s->IsActive() && !TutorialDone())
        EnableTarget();
    else if (existsAfterTutorialEnded)
        EnableTarget();
    else
        DisableTarget();
}

void ShowDuringStep::on_destroy() {
    if (Step* s = subscribed_.get()) {
        s->OnStart.remove(this, &ShowDuringStep::Started);
        s->OnEnd.remove(this, &ShowDuringStep::Ended);
    }
    subscribed_ = {};
}

void ShowDuringStep::StartStep() {
    EnableTarget();
}

void ShowDuringStep::EndStep() {
    if (!existsAfterStep) DisableTarget();
}

void ShowDuringStep::EnableTarget() {
    scene_object().set_active(true);
}
void ShowDuringStep::DisableTarget() {
    scene_object().set_active(false);
}

// The base rule turned round: hidden only while the step is active in a running tutorial. The two
// exists flags of the base play no part here or in EndStep.
void HideDuringStep::UpdateStep() {
    Step* s = step.get();
    if (s != nullptr && s->IsActive() && !TutorialDone())
        DisableTarget();
    else
        EnableTarget();
}
void HideDuringStep::StartStep() {
    DisableTarget();
}
void HideDuringStep::EndStep() {
    EnableTarget();
}

// The owner stays as it is and only its children are switched; the rule for when to do so is
// untouched.
void ShowChildrenDuringStep::EnableTarget() {
    SetChildrenActive(transform(), true);
}
void ShowChildrenDuringStep::DisableTarget() {
    SetChildrenActive(transform(), false);
}

// ShowDuringTutorialStep ----------------------------------------------------------------------

void ShowDuringTutorialStep::on_create() {
    // Listens to the tutorial rather than the step, so it hears of every step change. Without a
    // tutorial it subscribes to nothing and leaves the object as it was set up.
    Step* s = step.get();
    Tutorial* t = s != nullptr ? s->GetTutorial() : nullptr;
    if (t == nullptr) return;
    subscribed_ = eng::Ref<Tutorial>(t);
    t->OnTutorialSkipped.add(this, &ShowDuringTutorialStep::SkipTutorial);
    t->OnTutorialEnded.add(this, &ShowDuringTutorialStep::SkipTutorial);
    t->OnTutorialStepChanged.add(this, &ShowDuringTutorialStep::OnTutorialStepChanged);
}

void ShowDuringTutorialStep::Unsubscribe() {
    if (Tutorial* t = subscribed_.get()) {
        t->OnTutorialSkipped.remove(this, &ShowDuringTutorialStep::SkipTutorial);
        t->OnTutorialEnded.remove(this, &ShowDuringTutorialStep::SkipTutorial);
        t->OnTutorialStepChanged.remove(this, &ShowDuringTutorialStep::OnTutorialStepChanged);
    }
    subscribed_ = {};
}

void ShowDuringTutorialStep::on_destroy() {
    Unsubscribe();
}

// Asks its own step instead of using the argument. The object is switched before the event fires,
// so listeners see the new state, and OnHide fires on each change to another step, even if the
// object is already hidden.
void ShowDuringTutorialStep::OnTutorialStepChanged(Step* /*changed*/) {
    const bool shown = step && step->IsActive();
    scene_object().set_active(shown);
    if (shown)
        OnShow.invoke();
    else
        OnHide.invoke();
}

// Handles both skipping and a normal end. Unsubscribing first keeps later step changes from
// overriding the final state; OnShow and OnHide are not raised.
void ShowDuringTutorialStep::SkipTutorial() {
    Unsubscribe();
    scene_object().set_active(existsAfterTutorial);
}

// ShowAfterTutorialEnded ----------------------------------------------------------------------

void ShowAfterTutorialEnded::on_start() {
    Tutorial* t = tutorial.get();
    if (t == nullptr) return;
    subscribed_ = tutorial;
    t->OnTutorialEnded.add(this, &ShowAfterTutorialEnded::Show);
    // Covers a tutorial that finished before this component started. Until Show runs, the children
    // keep the state they were set up with.
    if (t->IsDone()) Show();
}

void ShowAfterTutorialEnded::on_destroy() {
    if (Tutorial* t = subscribed_.get()) t->OnTutorialEnded.remove(this, &ShowAfterTutorialEnded::Show);
    subscribed_ = {};
}

void ShowAfterTutorialEnded::Show() {
    SetChildrenActive(transform(), true);
}
void ShowAfterTutorialEnded::Hide() {
    SetChildrenActive(transform(), false);
}

// SetStateBasedOnStep -------------------------------------------------------------------------

void SetStateBasedOnStep::on_start() {
    // Targets are gathered once, before the first UpdateCurrentStepsInfo call below needs them;
    // children added later are not included.
    targetObjects.clear();
    if (onlyAffectChildObjects) {
        for (eng::Transform* c : transform().children())
            targetObjects.emplace_back(&c->scene_object());
    } else {
        targetObjects.emplace_back(&scene_object());
    }
    // Skips a repeated subscription while neighbouring steps share a tutorial: steps of tutorials
    // A, A, B subscribe to A once and to B once.
    Tutorial* previous = nullptr;
    for (const eng::Ref<Step>& ref : steps) {
        Step* s = ref.get();
        if (s == nullptr) continue;
        endSubscriptions_.push_back(ref);
        s->OnEnd.add(this, &SetStateBasedOnStep::ConfirmEndedAnyStep);
        Tutorial* t = s->GetTutorial();
        if (t != nullptr && t != previous) {
            tutorialSubscriptions_.emplace_back(t);
            t->OnTutorialAdvanced.add(this, &SetStateBasedOnStep::UpdateCurrentStepsInfo);
            UpdateCurrentStepsInfo(t);
        }
        previous = t;
    }
}

void SetStateBasedOnStep::on_destroy() {
    for (const eng::Ref<Step>& s : endSubscriptions_)
        if (s) s->OnEnd.remove(this, &SetStateBasedOnStep::ConfirmEndedAnyStep);
    for (const eng::Ref<Tutorial>& t : tutorialSubscriptions_)
        if (t) t->OnTutorialAdvanced.remove(this, &SetStateBasedOnStep::UpdateCurrentStepsInfo);
    endSubscriptions_.clear();
    tutorialSubscriptions_.clear();
}

// Only steps belonging to the given tutorial are weighed. If that tutorial is done,
// existsAfterTutorialEnded settles the state and the other flags are not consulted.
void SetStateBasedOnStep::UpdateCurrentStepsInfo(Tutorial* tutorial) {
    bool first = true;
    for (const eng::Ref<Step>& ref : steps) {
        Step* s = ref.get();
        if (s == nullptr || s->GetTutorial() != tutorial) continue;
        if (first && tutorial != nullptr && tutorial->IsDone()) {
            SetTargets(existsAfterTutorialEnded);
            return;
        }
        first = false;
        if (s->IsActive()) anyStepIsActive = true;
    }
    ApplyResults();
}

void SetStateBasedOnStep::ApplyResults() {
    const bool active = anyStepIsActive;
    // Reset after reading, so the next evaluation does not inherit an active step from this one.
    anyStepIsActive = false;
    // With existsDuringStep false and existsDuringOtherSteps true, the targets vanish while a
    // listed step is active and return afterwards. Once anyStepEnded is set, existsAfterStep keeps
    // them on whichever step is active.
    SetTargets((active ? existsDuringStep : existsDuringOtherSteps) || (anyStepEnded && existsAfterStep));
}

void SetStateBasedOnStep::SetTargets(bool active) {
    for (const eng::Ref<eng::SceneObject>& o : targetObjects)
        if (o) o->set_active(active);
}

}  // namespace Tarnwick::Tutorials

using namespace Tarnwick::Tutorials;

// The quoted names are the keys used in scene data, so renaming one cuts off data already written
// with it.
WK_COMPONENT(ShowDuringStep, "Tarnwick.Tutorials.ShowDuringStep") {
    f.field("step", &ShowDuringStep::step);
    f.field("existsAfterStep", &ShowDuringStep::existsAfterStep);
    f.field("existsAfterTutorialEnded", &ShowDuringStep::existsAfterTutorialEnded);
}
WK_COMPONENT(HideDuringStep, "Tarnwick.Tutorials.HideDuringStep") {
    f.base<ShowDuringStep>();
}
WK_COMPONENT(ShowChildrenDuringStep, "Tarnwick.Tutorials.ShowChildrenDuringStep") {
    f.base<ShowDuringStep>();
}
WK_COMPONENT(ShowDuringTutorialStep, "Tarnwick.Tutorials.ShowDuringTutorialStep") {
    f.field("step", &ShowDuringTutorialStep::step);
    f.field("existsAfterTutorial", &ShowDuringTutorialStep::existsAfterTutorial);
    f.field("OnShow", &ShowDuringTutorialStep::OnShow);
    f.field("OnHide", &ShowDuringTutorialStep::OnHide);
}
WK_COMPONENT(ShowAfterTutorialEnded, "Tarnwick.Tutorials.ShowAfterTutorialEnded") {
    f.field("tutorial", &ShowAfterTutorialEnded::tutorial);
}
WK_COMPONENT(SetStateBasedOnStep, "Tarnwick.Tutorials.SetStateBasedOnStep") {
    // targetObjects is left out because on_start rebuilds it from onlyAffectChildObjects.
    f.field("steps", &SetStateBasedOnStep::steps);
    f.field("existsDuringStep", &SetStateBasedOnStep::existsDuringStep);
    f.field("existsAfterStep", &SetStateBasedOnStep::existsAfterStep);
    f.field("existsDuringOtherSteps", &SetStateBasedOnStep::existsDuringOtherSteps);
    f.field("existsAfterTutorialEnded", &SetStateBasedOnStep::existsAfterTutorialEnded);
    f.field("onlyAffectChildObjects", &SetStateBasedOnStep::onlyAffectChildObjects);
}
