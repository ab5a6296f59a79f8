/*
 * Plays the splash as a chain of routines on the controller: Begin starts ShowLogos, which waits
 * for each logo's Run in turn and then starts LoadFirstScene. An override of ShowLogos must
 * therefore raise OnAllLogosShowed and start LoadFirstScene itself, or the chain ends there.
 */
#include "foundation/splash_screen.h"

#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/time/clock.h"
#include "engine/ui/canvas_group.h"

namespace Tarnwick::Utils {

void SplashLogo::SetAlpha(float alpha) {
    if (eng::ui::CanvasGroup* group = canvas.get()) group->alpha = alpha;
}

// Hides the logo until its turn; otherwise later logos could show while earlier ones play.
void SplashLogo::on_start() {
    SetAlpha(0);
}

eng::Routine SplashLogo::Run() {
    for (float t = 0; t < 1;) {
        SetAlpha(t);
        t += eng::time::delta_time() / fadeDuration;
        co_await eng::next_frame();
    }
    co_await eng::wait_seconds(duration);
    // With fadeDuration 1 and frames of 0.25 s this writes 1, 0.75, 0.5 and 0.25; t then reaches 1
    // and the loop ends, so the SetAlpha(0) after it is what hides the logo fully.
    for (float t = 0; t < 1;) {
        SetAlpha(1 - t);
        t += eng::time::delta_time() / fadeDuration;
        co_await eng::next_frame();
    }
    SetAlpha(0);
}

void SplashScreenController::on_start() {
    start_routine(Begin());
}

eng::Routine SplashScreenController::Begin() {
    // Waiting a frame lets listeners that subscribe during this frame still hear
    // OnSplashScreenStarted.
    co_await eng::next_frame();
    OnSplashScreenStarted.raise();
    start_routine(ShowLogos());
}

eng::Routine SplashScreenController::ShowLogos() {
    for (const eng::Ref<SplashLogo>& ref : splashLogos) {
        SplashLogo* logo = ref.get();
        if (logo == nullptr) continue;
        // The logo's fade runs on the controller, as one of its routines.
        co_await eng::wait_for(start_routine(logo->Run()));
    }
    OnAllLogosShowed.raise();
    start_routine(LoadFirstScene());
}

eng::Routine SplashScreenController::LoadFirstScene() {
    co_await eng::wait_seconds(secondsAfterLogosToLoad + 0.1f);
    eng::World& world = eng::World::current();
    // The target is relative to the active scene: a splash at build index 0 requests index 1.
    world.request_scene_load({"", world.active_scene().build_index + 1});
}

}  // namespace Tarnwick::Utils

using namespace Tarnwick::Utils;
WK_COMPONENT(SplashLogo, "Tarnwick.Utils.SplashLogo") {
    f.field("canvas", &SplashLogo::canvas);
    f.field("fadeDuration", &SplashLogo::fadeDuration);
    f.field("duration", &SplashLogo::duration);
}
WK_COMPONENT(SplashScreenController, "Tarnwick.Utils.SplashScreenController") {
    f.field("splashLogos", &SplashScreenController::splashLogos);
    f.field("secondsAfterLogosToLoad", &SplashScreenController::secondsAfterLogosToLoad);
}
