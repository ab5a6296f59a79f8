#pragma once
/// An oven runs one conversion of one recipe at a time, as a timed routine on its owner
/// component: it waits `Duration / Multiplier` seconds of game time, then calls back.
#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/inline_function.h"
#include "engine/event/event.h"
#include "engine/routine/routine.h"

namespace Tarnwick::ForgewellFramework {

class Conversion;

class ResourceOven : public std::enable_shared_from_this<ResourceOven> {
public:
    /// Declared for listeners; nothing raises it.
    eng::Event<> OnConversionFinished;
    /// The component that hosts the oven's routines.
    eng::Ref<eng::Component> owner;
    /// Game time of the last start (and of construction).
    float startTime = 0;
    bool isConverting = false;
    eng::Ref<ForgewellFramework::Conversion> Conversion;
    float Multiplier = 1;

    /// Logs an error when `owner` is missing.
    ResourceOven(eng::Component* ownerComponent, ForgewellFramework::Conversion* conversion);

    bool IsFinished() const { return !isConverting; }
    /// Elapsed share of the running (or last) conversion's duration, which the multiplier in force
    /// at its start shortened; before any start, of the recipe's duration. 0…1.
    float Progress() const;
    /// Starts a conversion that calls `callback` when its time has run out. An oven already half
    /// way through its nominal duration hands the start to a new, untracked oven (with a warning).
    void StartConversion(eng::InlineCallback callback);
    /// An oven whose routine was stopped with its host (its object was deactivated) counts as
    /// finished again; that conversion is lost.
    void RecoverIfStopped();

private:
    void Begin(eng::InlineCallback callback);
    static eng::Routine Convert(std::shared_ptr<ResourceOven> oven, float seconds, eng::InlineCallback callback);
    eng::RoutineHandle routine_;
    /// Seconds the last start was to take (0 before any start).
    float startedDuration_ = 0;
};

}  // namespace Tarnwick::ForgewellFramework
