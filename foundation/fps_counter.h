#pragma once
/// The frame-rate counter: the current rate (refreshed every `updateFPSInterval` seconds) and the
/// running average of the last `limitForAverage` frames of the scene, shown on a label and read by
/// analytics. One counter is registered; a second removes itself.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng::ui {
class TextLabel;
}

namespace Tarnwick::Utils::FPS {

class FPSCounter : public eng::Component {
  public:
    bool hideUI = false;
    eng::Ref<eng::ui::TextLabel> uiText;
    /// Game seconds from the start during which nothing is measured.
    float initializationIgnoreTime = 1;
    float updateFPSInterval = 0.25f;
    int limitForAverage = 512;
    /// The last rates, a ring (the oldest at `oldestFrame` once it holds `limitForAverage`).
    std::vector<float> allFrameTimes;
    std::size_t oldestFrame = 0;
    float lastFpsUpdate = 0;
    float fps = 0;
    std::string fpsDisplay;
    float average = 0;
    std::string averageDisplay;
    std::string version;
    float sum = 0;
    bool isStopped = false;

    inline static eng::Ref<FPSCounter> instance;

    /// The registered counter's average and current rate (0 without one).
    static float AverageFPS();
    static float CurrentFPS();
    static bool IsStopped();
    static void Toggle();
    static void Stop();
    static void Continue();
    /// The average restarts in every scene.
    void ChangeScene(const std::string& previous, const std::string& next);

    void on_create() override;
    void on_frame() override;
    void on_late_frame() override;
    void on_destroy() override;

private:
    // How many rates in a row, up to the last one, were `lastRate_`; the ring's size at the last sum.
    std::size_t equalRates_ = 0;
    float lastRate_ = 0;
    std::size_t summedSize_ = 0;
};

}  // namespace Tarnwick::Utils::FPS
