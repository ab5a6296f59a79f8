#pragma once
/// Full-screen UI panels. Each shows or hides itself by activating or deactivating all of its
/// direct children after a delay; the panel's own object stays active and keeps listening.
///   WinScreen / LoseScreen  shown on a won / lost level; their buttons go on to the next level / retry
///   TapToPlay               up at creation; the first tap (TouchHandler2D) raises OnTapped and hides it
///   TutorialPanel           the tutorial's gesture (animation trigger named after its type)
///   LevelIndicator          "Level N" with the level counter's number (the first level is 1)
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/event.h"
#include "engine/routine/routine.h"

namespace eng::anim {
class Animator;
}
namespace eng::ui {
class TextLabel;
}

namespace Tarnwick::ForgewellFramework {

class ScreenUI : public eng::Component {
  public:
    float delayShow = 0;
    float delayHide = 0;

    virtual void Hide();
    virtual void Show();
    virtual eng::Routine HideCoroutine(float delay);
    virtual eng::Routine ShowCoroutine(float delay);

  protected:
    void SetChildrenActive(bool active);
};

class WinScreen : public ScreenUI {
  public:
    inline static eng::StaticEvent<> OnNextButton;
    /// The win screen's button: `OnNextButton`, then the next level.
    void LoadNextLevel();
    void on_create() override;
    void on_destroy() override;
};

class LoseScreen : public ScreenUI {
  public:
    inline static eng::StaticEvent<> OnRetryButton;
    /// The lose screen's button: `OnRetryButton`, then the level again.
    void ResetLevel();
    void on_create() override;
    void on_destroy() override;
};

class TapToPlay : public ScreenUI {
  public:
    inline static eng::StaticEvent<> OnTapped;
    bool waitingForTap = false;

    void Show() override;
    void Hide() override;
    void on_create() override;
    void on_destroy() override;

  private:
    void Tapped();
};

/// The tutorial's gesture panel: showing it fires the animation trigger named after `tutorialType`.
class TutorialPanel : public ScreenUI {
  public:
    enum class TutorialType : int { Tap = 0, Infinite = 1, DragAndDrop = 2, TapAndHold = 3, SwipeHorizontal = 4, SwipeVertical = 5 };
    bool IsEnableTutorial = false;
    TutorialType tutorialType = TutorialType::Tap;
    eng::Ref<eng::SceneObject> swerve;
    eng::Ref<eng::SceneObject> pushThemOut;
    eng::Ref<eng::anim::Animator> animator;

    static const char* TypeName(TutorialType type);
    void on_create() override;
    void Show() override;
    void Hide() override;
};

class LevelIndicator : public ScreenUI {
  public:
    eng::Ref<eng::ui::TextLabel> textLevel;
    void on_start() override;
};

}  // namespace Tarnwick::ForgewellFramework
