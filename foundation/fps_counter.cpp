#include "foundation/fps_counter.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/platform/app_info.h"
#include "engine/platform/number_format.h"
#include "engine/platform/static_registry.h"
#include "engine/time/clock.h"
#include "engine/ui/text_label.h"

namespace Tarnwick::Utils::FPS {

namespace {
const bool resetRegistered [[maybe_unused]] =
    (eng::static_registry::add([] { FPSCounter::instance.reset(); }), true);
}

float FPSCounter::AverageFPS() {
    return instance ? instance->average : 0.0f;
}
float FPSCounter::CurrentFPS() {
    return instance ? instance->fps : 0.0f;
}
bool FPSCounter::IsStopped() {
    return instance ? instance->isStopped : true;
}
void FPSCounter::Toggle() {
    if (instance) instance->isStopped = !instance->isStopped;
}
void FPSCounter::Stop() {
    if (instance) instance->isStopped = true;
}
void FPSCounter::Continue() {
    if (instance) instance->isStopped = false;
}

void FPSCounter::ChangeScene(const std::string&, const std::string&) {
    allFrameTimes.clear();
    oldestFrame = 0;
    sum = 0;
}

void FPSCounter::on_create() {
    if (instance && instance.get() != this) {
        eng::World::current().destroy(*this);
        return;
    }
    instance = this;
    eng::World::current().keep_across_loads(scene_object());
    eng::Ref<FPSCounter> self = this;
    // The world keeps its listeners for its lifetime; a destroyed counter's listener does nothing.
    eng::World::current().on_active_scene_changed.push_back(
        [self](const std::string& a, const std::string& b) {
            if (FPSCounter* c = self.get()) c->ChangeScene(a, b);
        });
    version = "V " + std::string(eng::app_info::version());
}

void FPSCounter::on_frame() {
    if (instance.get() != this || isStopped || eng::time::time() < initializationIgnoreTime) return;
    const float dt = eng::time::unscaled_delta_time();
    if (dt <= 0) return;
    const float now = eng::time::running_clock().unscaled_time();
    if (now > lastFpsUpdate + updateFPSInterval) {
        lastFpsUpdate = now;
        fps = 1.0f / dt;
        fpsDisplay = "FPS: " + eng::text::format_custom(fps, "00.0");
    }
    const float rate = 1.0f / dt;
    equalRates_ = (equalRates_ > 0 && rate == lastRate_) ? equalRates_ + 1 : 1;
    lastRate_ = rate;
    // A ring of the last `limitForAverage` rates: no allocation once it is full.
    const std::size_t limit = static_cast<std::size_t>(std::max(limitForAverage, 0));
    if (allFrameTimes.size() > limit) {  // the limit was lowered: keep the newest, oldest first
        std::rotate(allFrameTimes.begin(), allFrameTimes.begin() + static_cast<std::ptrdiff_t>(oldestFrame),
                    allFrameTimes.end());
        allFrameTimes.erase(allFrameTimes.begin(),
                            allFrameTimes.begin() + static_cast<std::ptrdiff_t>(allFrameTimes.size() - limit));
        oldestFrame = 0;
    }
    if (limit == 0) {
        allFrameTimes.clear();
    } else if (allFrameTimes.size() < limit) {
        if (oldestFrame != 0) {
            std::rotate(allFrameTimes.begin(), allFrameTimes.begin() + static_cast<std::ptrdiff_t>(oldestFrame),
                        allFrameTimes.end());
            oldestFrame = 0;
        }
        allFrameTimes.reserve(limit);
        allFrameTimes.push_back(rate);
    } else {
        allFrameTimes[oldestFrame] = rate;
        oldestFrame = (oldestFrame + 1) % allFrameTimes.size();
    }
    // Oldest first, as the rates came: from the ring's start to its end, then the wrapped part.
    // When every rate in the ring, now and at the last sum, is this one (a steady frame time),
    // the sum of the same values in the same order is the same: it is not added up again.
    if (equalRates_ <= allFrameTimes.size() || allFrameTimes.size() != summedSize_) {
        sum = 0;
        for (std::size_t i = oldestFrame; i < allFrameTimes.size(); ++i) sum += allFrameTimes[i];
        for (std::size_t i = 0; i < oldestFrame; ++i) sum += allFrameTimes[i];
        summedSize_ = allFrameTimes.size();
    }
    average = allFrameTimes.empty() ? 0.0f : sum / static_cast<float>(allFrameTimes.size());
    // The texts change with the display interval: formatting them every frame would allocate.
    if (lastFpsUpdate == now) averageDisplay = "AVG: " + eng::text::format_custom(average, "00.0");
}

void FPSCounter::on_late_frame() {
    if (instance.get() != this) return;
    // Written into the label's own text, whose buffer stays: no allocation per frame.
    if (eng::ui::TextLabel* label = uiText.get()) {
        std::string& text = label->text;
        text.assign(fpsDisplay);
        text.append("\n").append(averageDisplay).append("\n").append(version);
    }
}

void FPSCounter::on_destroy() {
    if (instance.get() == this) instance.reset();
}

}  // namespace Tarnwick::Utils::FPS

WK_COMPONENT(Tarnwick::Utils::FPS::FPSCounter, "Tarnwick.Utils.FPS.FPSCounter") {
    using Tarnwick::Utils::FPS::FPSCounter;
    f.field("hideUI", &FPSCounter::hideUI);
    f.field("uiText", &FPSCounter::uiText);
    f.field("initializationIgnoreTime", &FPSCounter::initializationIgnoreTime);
    f.field("updateFPSInterval", &FPSCounter::updateFPSInterval);
    f.field("limitForAverage", &FPSCounter::limitForAverage);
}
