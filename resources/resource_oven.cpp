/*
 * Times conversions with a routine hosted on the owner component. StartConversion decides from
 * Progress whether this oven is free, Begin checks its inputs and records the start time and
 * length, and Convert waits, calls back and clears the flag. An oven has to be owned by a shared
 * pointer before it can start.
 */
#include "resources/resource_oven.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/platform/log.h"
#include "engine/time/clock.h"
#include "resources/conversion.h"

namespace Tarnwick::ForgewellFramework {

ResourceOven::ResourceOven(eng::Component* ownerComponent, ForgewellFramework::Conversion* conversion)
    : owner(ownerComponent), startTime(eng::time::time()), Conversion(conversion) {
    if (!ownerComponent) eng::log::error("[ResourceOven] The associated component cannot be null.");
}

// A sped-up conversion is over once its shortened time has passed: measured against the nominal
// duration, an oven restarting right after it counted as busy, and every such restart went to an
// extra, untracked oven (a warning each time, and conversions running side by side).
float ResourceOven::Progress() const {
    const ForgewellFramework::Conversion* recipe = Conversion.get();
    if (!recipe) return 0;
    // A recipe of 6 seconds started at multiplier 2 has a started duration of 3, so 1.5 seconds in
    // the progress is 0.5.
    const float duration = startedDuration_ > 0 ? startedDuration_ : recipe->Duration;
    // Avoids dividing by zero; an instant recipe reads as done and so never blocks a new start.
    if (duration == 0) return 1;
    return std::clamp((eng::time::time() - startTime) / duration, 0.0f, 1.0f);
}

void ResourceOven::StartConversion(eng::InlineCallback callback) {
    if (!Conversion) {
        eng::log::error("[ResourceOven] Conversion is not set.");
        return;
    }
    const float progress = Progress();
    // Only values strictly between 0 and 1 are busy, so an oven whose time has fully run out is
    // used again.
    if (progress > 0 && progress < 1) {
        eng::Component* host = owner.get();
        eng::log::warning("[ResourceOven] Oven is already doing a conversion. Skipped." +
                          (host ? " (" + host->scene_object().name() + ")" : std::string()));
        // Made with make_shared because Begin needs a shared owner. Calling Begin directly skips
        // the busy check.
        auto fresh = std::make_shared<ResourceOven>(host, Conversion.get());
        fresh->Multiplier = Multiplier;
        fresh->Begin(std::move(callback));
        return;
    }
    Begin(std::move(callback));
}

void ResourceOven::Begin(eng::InlineCallback callback) {
    const ForgewellFramework::Conversion* recipe = Conversion.get();
    if (!recipe) {
        eng::log::error("[ResourceOven] Conversion is not set.");
        return;
    }
    eng::Component* host = owner.get();
    if (!host) {
        eng::log::error("[ResourceOven] The associated component cannot be null.");
        return;
    }
    float multiplier = Multiplier;
    // Written as a negated comparison so that NaN is caught too; a multiplier of 0 would otherwise
    // give an endless wait.
    if (!(multiplier > 0) || !std::isfinite(multiplier)) {
        eng::log::warning("[ResourceOven] Speed multiplier " + std::to_string(multiplier) + " of " +
                          host->scene_object().name() + " is not a positive number; 1 is used.");
        multiplier = 1;
    }
    // Checked before any state is written, so a refused start leaves the previous times and flag
    // as they were.
    std::shared_ptr<ResourceOven> self = weak_from_this().lock();
    if (!self) {
        eng::log::error("[ResourceOven] An oven must be owned by a std::shared_ptr to convert.");
        return;
    }
    startTime = eng::time::time();
    startedDuration_ = recipe->Duration / multiplier;
    isConverting = true;
    routine_ = host->start_routine(Convert(std::move(self), startedDuration_, std::move(callback)));
}

// Static, with its parameters by value: they live in the coroutine's frame, so the shared pointer
// keeps the oven alive through the wait.
eng::Routine ResourceOven::Convert(std::shared_ptr<ResourceOven> oven, float seconds, eng::InlineCallback callback) {
    co_await eng::wait_seconds(seconds);
    // The callback runs before the flag is cleared, so IsFinished is still false inside it.
    if (callback) callback();
    oven->isConverting = false;
}

void ResourceOven::RecoverIfStopped() {
    // A stopped routine never reaches Convert's last line, which would have cleared the flag.
    if (isConverting && !routine_.is_running()) isConverting = false;
}

}  // namespace Tarnwick::ForgewellFramework
