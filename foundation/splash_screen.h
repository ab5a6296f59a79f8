#pragma once
/// The splash screen: fades each logo in, holds it, fades it out, one after the other, then loads
/// the scene that follows the splash in the build list.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/event.h"
#include "engine/routine/routine.h"

namespace eng::ui {
class CanvasGroup;
}

namespace Tarnwick::Utils {

class SplashLogo : public eng::Component {
  public:
    /// The group whose opacity is faded.
    eng::Ref<eng::ui::CanvasGroup> canvas;
    float fadeDuration = 1;
    float duration = 2;

    /// Fade in over `fadeDuration`, hold `duration` seconds, fade out.
    eng::Routine Run();
    void on_start() override;

  private:
    void SetAlpha(float alpha);
};

class SplashScreenController : public eng::Component {
  public:
    std::vector<eng::Ref<SplashLogo>> splashLogos;
    float secondsAfterLogosToLoad = 0;
    inline static eng::StaticEvent<> OnSplashScreenStarted;
    inline static eng::StaticEvent<> OnAllLogosShowed;

    virtual eng::Routine ShowLogos();
    virtual eng::Routine LoadFirstScene();
    void on_start() override;

  private:
    eng::Routine Begin();
};

}  // namespace Tarnwick::Utils
