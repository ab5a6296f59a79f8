#pragma once
/// Drives a level bar from the level events: rebuilt on every level load (one step per chapter of
/// the chapter counter's list, the current level in its chapter as the current step), animated on
/// every win. Beside a `BarController`, or a `ProgressBarController` (either one on its object).
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Tarnwick::Levels {
class ChapterCounter;
}

namespace Tarnwick::ForgewellFramework::ProgressBar {

class BarController;
class ProgressBarController;

class BarLevelEvents : public eng::Component {
  public:
    eng::Ref<BarController> barController;
    eng::Ref<Levels::ChapterCounter> chapterCounter;
    eng::Ref<ProgressBarController> progressBarController;

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

  private:
    void LoadLevel();
    void StartLevel() {}
    void WinLevel();
    void LoseLevel() {}
    void NextLevel() {}
};

}  // namespace Tarnwick::ForgewellFramework::ProgressBar
