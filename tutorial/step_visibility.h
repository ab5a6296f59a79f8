#pragma once
/// Scene objects shown or hidden by tutorial step:
///   ShowDuringStep          its own object is active while its step is current
///   HideDuringStep          the reverse
///   ShowChildrenDuringStep  as ShowDuringStep, for its direct children (its own object stays on)
///   ShowDuringTutorialStep  active while its step is current, from the next step change on
///   ShowAfterTutorialEnded  its direct children are shown once the tutorial is done
///   SetStateBasedOnStep     on / off by a list of steps: during them, after them, during others
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/bound_event.h"
#include "tutorial/tutorial.h"

namespace Tarnwick::Tutorials {

class ShowDuringStep : public eng::Component {
  public:
    eng::Ref<Step> step;
    bool existsAfterStep = false;
    bool existsAfterTutorialEnded = false;

    void on_start() override;
    virtual void UpdateStep();
    void on_destroy() override;
    virtual void StartStep();
    virtual void EnableTarget();
    virtual void DisableTarget();
    virtual void EndStep();

  protected:
    bool TutorialDone() const;

  private:
    eng::Ref<Step> subscribed_;
    void Started() { StartStep(); }
    void Ended() { EndStep(); }
};

class HideDuringStep : public ShowDuringStep {
  public:
    void UpdateStep() override;
    void StartStep() override;
    void EndStep() override;
};

class ShowChildrenDuringStep : public ShowDuringStep {
  public:
    void EnableTarget() override;
    void DisableTarget() override;
};

class ShowDuringTutorialStep : public eng::Component {
  public:
    eng::Ref<Step> step;
    bool existsAfterTutorial = false;
    eng::BoundEvent<> OnShow;
    eng::BoundEvent<> OnHide;

    void on_create() override;
    void on_destroy() override;
    void OnTutorialStepChanged(Step* changed);
    void SkipTutorial();

  private:
    void Unsubscribe();
    eng::Ref<Tutorial> subscribed_;
};

class ShowAfterTutorialEnded : public eng::Component {
  public:
    eng::Ref<Tutorial> tutorial;

    void on_start() override;
    void on_destroy() override;
    void Show();
    void Hide();

  private:
    eng::Ref<Tutorial> subscribed_;
};

class SetStateBasedOnStep : public eng::Component {
  public:
    std::vector<eng::Ref<Step>> steps;
    bool existsDuringStep = false;
    bool existsAfterStep = false;
    bool existsDuringOtherSteps = false;
    bool existsAfterTutorialEnded = false;
    bool onlyAffectChildObjects = false;
    std::vector<eng::Ref<eng::SceneObject>> targetObjects;
    bool anyStepEnded = false;
    bool anyStepIsActive = false;

    void on_start() override;
    void on_destroy() override;
    void UpdateCurrentStepsInfo(Tutorial* tutorial);
    void ApplyResults();
    void ConfirmEndedAnyStep() { anyStepEnded = true; }

  private:
    void SetTargets(bool active);
    std::vector<eng::Ref<Step>> endSubscriptions_;
    std::vector<eng::Ref<Tutorial>> tutorialSubscriptions_;
};

}  // namespace Tarnwick::Tutorials
