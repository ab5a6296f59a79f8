#pragma once
/// A tutorial: an ordered list of steps. Its position (`Index`, the number of steps completed) and
/// every step's progress count live in the preference store, so a tutorial resumes at its step, or
/// stays finished, after a restart. All tutorials share the key "Tarnwick.Tutorials.IsDone".
#include <string>
#include <vector>

#include "engine/core/data_asset.h"
#include "engine/core/object.h"
#include "engine/event/event.h"

namespace Tarnwick::Tutorials {

class Step;

/// A marker for step types.
class IStep {
  public:
    virtual ~IStep() = default;
};

class Tutorial : public eng::DataAsset {
  public:
    inline static const std::string TutorialDoneKey = "Tarnwick.Tutorials.IsDone";

    /// Skipped whenever it would start.
    bool skipped = false;
    /// Keeps the stored index between runs; when clear, every start request sets it back to 0.
    bool savePerStates = false;
    std::vector<eng::Ref<Step>> steps;

    eng::Event<> OnTutorialStarted;
    eng::Event<> OnTutorialEnded;
    eng::Event<> OnTutorialSkipped;
    eng::Event<Tutorial*> OnTutorialAdvanced;
    eng::Event<Step*> OnTutorialStepChanged;

    /// The stored position: the number of steps completed (0 when nothing is stored).
    int Index() const;
    void SetIndex(int index);
    bool IsDone() const { return Index() >= static_cast<int>(steps.size()); }
    const std::vector<eng::Ref<Step>>& Steps() const { return steps; }
    bool Skipped() const { return skipped; }
    /// The step at `Index` modulo the step count (the first step once done); null without steps.
    Step* CurrentStep() const;

    /// A step component's start request (see the folder's README).
    void StartTutorial(Step* step);
    void CallStartTutorial(Step* step) { StartTutorial(step); }
    /// Completes the current step and moves on.
    void AdvanceStep();
    /// Marks the tutorial done and raises `OnTutorialSkipped`.
    void Skip();
    /// Back to the first step (progress counts are kept); raises `OnTutorialStarted`.
    void ResetTutorial();

    bool IsCurrentStep(const Step* step) const { return step != nullptr && step == CurrentStep(); }
    bool IsNotInStep(const Step* step) const { return !IsCurrentStep(step); }
    /// Position in `steps`, -1 when absent.
    int IndexOfStep(const Step* step) const;
    /// The step's position is below `Index` (a step not in the list counts as complete).
    bool IsComplete(const Step* step) const { return IndexOfStep(step) < Index(); }
    void AddStep(Step* step);
};

class Step : public eng::DataAsset, public IStep {
  public:
    eng::Ref<Tutorial> tutorial;
    /// Marks a step that counts progress (for designers; not read here).
    bool hasProgress = false;
    int progressCount = 10;
    std::string Id;

    /// Any step started.
    inline static eng::StaticEvent<Step*> OnAnyStepStarted;
    eng::Event<> OnStart;
    eng::Event<> OnEnd;

    /// The preference key of the progress count: the asset name + "_Progress".
    std::string ProgressKey() const { return name() + "_Progress"; }
    bool IsActive() const;
    Tutorial* GetTutorial() const { return tutorial.get(); }
    int Progress() const;
    /// Stores the count; completes the step when it reaches `progressCount` while the step is current.
    void SetProgress(int value);
    bool IsProgressComplete() const { return Progress() >= progressCount; }
    bool IsComplete() const;

    void Initialize(Tutorial* owner) { tutorial = eng::Ref<Tutorial>(owner); }
    void SetProgressCount(int count) { progressCount = count; }
    /// The start request of a step component: `tutorial.StartTutorial(this)`.
    void WakeStep();
    void StartStep();
    void EndStep() { OnEnd.raise(); }
    /// Advances the tutorial, whichever step is current.
    void Next();
};

}  // namespace Tarnwick::Tutorials
