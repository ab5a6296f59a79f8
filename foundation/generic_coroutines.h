#pragma once
/// Delayed calls, waits, repeating calls and timed moves, as timed routines.
///
/// Starters (returning nothing) take a host component and start the routine on it at once; a
/// missing or destroyed host makes them do nothing at all. The routine ends silently, without its
/// callback, when the host is destroyed or its scene object deactivated.
/// Routine factories (returning `eng::Routine`) give the routine unstarted: start it with
/// `component.start_routine(...)` (and keep the handle to stop it), or `co_await` it from another
/// routine.
///
/// Game time is the scaled clock (it stands still at time scale 0); real time ignores the scale.
/// Every routine reads its clock once per step and suspends one frame at a time. A wait of 0 or
/// less ends at its first step without suspending, so a delayed call of 0 calls back at once.
/// Moved objects and targets are held weakly: one destroyed mid-move ends the routine silently.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/inline_function.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/routine/routine.h"

namespace Tarnwick::Utils {

class GenericCoroutines {
public:
    /// Holds the usual captures (a few handles) in place: no allocation per delayed call.
    using Callback = eng::InlineCallback;
    using Host = eng::Ref<eng::Component>;

    // Starters.
    static void DoAfterTime(float time, Callback effect, Host host);
    static void DoAfterRealTime(float time, Callback effect, Host host);
    static void Interpolate(eng::Transform* obj, float time, Callback callback, Host host,
                            std::vector<glm::vec3> points);
    /// Takes the world positions of `points` now; later movement of those transforms is ignored.
    static void Interpolate(eng::Transform* obj, float time, Callback callback, Host host,
                            const std::vector<eng::Transform*>& points);
    static void MoveTo(eng::Transform* obj, float time, eng::Transform* target, glm::vec3 offset, Callback callback,
                       Host host);
    static void MoveTo(eng::Transform* obj, float time, eng::Transform* target, Callback callback, Host host);
    static void MoveAndRotateTo(eng::Transform* obj, float time, eng::Transform* target, Callback callback, Host host);

    // Routine factories.
    /// Waits `time` seconds of game time, then calls `effect` (when set).
    static eng::Routine DoAfterTimeCoroutine(float time, Callback effect);
    /// The same on real time.
    static eng::Routine DoAfterRealTimeCoroutine(float time, Callback effect);
    /// Moves `obj` along the Bézier curve from its position through the control `points`, ending
    /// on the last point after `time` seconds; then calls back. No points, a time of 0 or less (or
    /// not a number) or a missing object end it at once without moving or calling back.
    static eng::Routine InterpolateCoroutine(eng::Transform* obj, float time, Callback callback,
                                             std::vector<glm::vec3> points);
    /// Moves `obj` in a straight line towards `target` + `offset` (read afresh every step) over
    /// `time` seconds of game time; places it on the goal and calls back one step after the time is
    /// reached. A time of 0 or less places it and calls back in the first step.
    static eng::Routine MoveToCoroutine(eng::Transform* obj, float time, eng::Transform* target, glm::vec3 offset,
                                        Callback callback);
    /// As `MoveToCoroutine`, also turning `obj` towards the target's rotation while moving (the
    /// final step sets the position only).
    static eng::Routine MoveAndRotateToCoroutine(eng::Transform* obj, float time, eng::Transform* target,
                                                 glm::vec3 offset, Callback callback);
    static eng::Routine WaitForSecondsCoroutine(float seconds);
    static eng::Routine WaitForSecondsRealtimeCoroutine(float seconds);
    /// Calls `callback` every `interval` seconds of game time (a negative interval counts as 0:
    /// then at most once per frame). The first call comes one interval after the start. Never ends
    /// by itself.
    static eng::Routine DoEveryXSecondsCoroutine(float interval, Callback callback);

    // Wrappers: each runs the matching factory's routine nested, one level deeper.
    static eng::Routine DoAfterTime(float time, Callback effect);
    static eng::Routine DoAfterRealTime(float time, Callback effect);
    static eng::Routine MoveTo(eng::Transform* obj, float time, eng::Transform* target, glm::vec3 offset,
                               Callback callback);
    static eng::Routine MoveAndRotateTo(eng::Transform* obj, float time, eng::Transform* target, glm::vec3 offset,
                                        Callback callback);
    static eng::Routine WaitForSeconds(float seconds);
    static eng::Routine WaitForSecondsRealtime(float seconds);
    static eng::Routine Interpolate(eng::Transform* obj, float time, Callback callback, std::vector<glm::vec3> points);
};

}  // namespace Tarnwick::Utils
