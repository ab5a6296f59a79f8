/*
 * Runs delayed calls, waits and timed moves as coroutines that advance once per frame. The private
 * routines at the top do the work: the factories bind them to weak handles and return them
 * unstarted, the starters launch them on a live host, and the wrappers await them from one more
 * routine. Progress is computed from the clock's distance to a recorded start time, not by adding
 * up frame times, so errors do not build up. Callbacks and point lists are taken by value because
 * the routine outlives the call that created it.
 */
#include "foundation/generic_coroutines.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/math/rotation.h"
#include "engine/time/clock.h"

namespace Tarnwick::Utils {
namespace {

using Callback = GenericCoroutines::Callback;

/// Weak handle to the scene object of a transform (null stays null).
eng::Ref<eng::SceneObject> Hold(eng::Transform* t) {
    // A raw pointer could dangle while a routine is suspended; the handle can be tested again
    // after each frame.
    return eng::Ref<eng::SceneObject>(t ? &t->scene_object() : nullptr);
}

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

/// A host that exists and is not destroyed.
eng::Component* LiveHost(const GenericCoroutines::Host& host) { return host.get(); }

enum class Clock { Game, Real };

float Now(Clock clock) { return clock == Clock::Game ? eng::time::time() : eng::time::real_time(); }

eng::Routine Wait(float seconds, Clock clock) {
    // Read when the wait first runs, not when the routine is created, so time spent unstarted does
    // not count. A wait of 0.5 started at 10 ends in the first frame at or after 10.5, so it can
    // overshoot by up to a frame.
    const float start = Now(clock);
    while (Now(clock) < start + seconds) co_await eng::next_frame();
}

eng::Routine DelayedCall(float time, Callback effect, Clock clock) {
    co_await Wait(time, clock);
    // With an empty callback this is just a wait.
    if (effect) effect();
}

eng::Routine Move(eng::Ref<eng::SceneObject> obj, float time, eng::Ref<eng::SceneObject> target, glm::vec3 offset,
                  Callback callback, bool rotate) {
    if (!obj || !target) co_return;
    const float start = eng::time::time();
    float elapsed = 0.0f;
    // The start pose is fixed once and each step blends from it, not from the current pose. That
    // keeps the speed even towards a target at rest; blending from the current pose would make the
    // object slow down as it nears the goal.
    const glm::vec3 startPosition = obj->transform().position();
    const glm::quat startRotation = obj->transform().rotation();
    while (elapsed < time) {
        // Either object may have been destroyed during the suspension, so this test has to come
        // before any transform is touched.
        if (!obj || !target) co_return;
        elapsed = eng::time::time() - start;
        const glm::vec3 goal = target->transform().position() + offset;
        // The loop is entered only with `time` above 0, so this never divides by zero. With `time`
        // 1 and frames at 0, 0.4, 0.8 and 1.2, t is 0, 0.4, 0.8 and 1; the loop then ends one
        // frame later.
        const float t = Clamp01(elapsed / time);
        obj->transform().set_position(startPosition + (goal - startPosition) * t);
        if (rotate) obj->transform().set_rotation(eng::mathf::nlerp(startRotation, target->transform().rotation(), t));
        co_await eng::next_frame();
    }
    if (!obj || !target) co_return;
    // The target may have moved during the last suspension, so the goal is read once more before
    // the callback runs.
    obj->transform().set_position(target->transform().position() + offset);
    if (callback) callback();
}

eng::Routine Bezier(eng::Ref<eng::SceneObject> obj, float time, Callback callback, std::vector<glm::vec3> points) {
    // Written as a negated comparison so that a time that is not a number is rejected too; `time
    // <= 0` would let it through and jump straight to the end point.
    if (points.empty() || !(time > 0.0f) || !obj) co_return;
    // Level 0: the start position then the control points; then levels of N-1 ... 2 points.
    const std::size_t n = points.size() + 1;
    std::vector<std::vector<glm::vec3>> levels;
    levels.reserve(n - 1);
    levels.emplace_back();
    levels[0].reserve(n);
    levels[0].push_back(obj->transform().position());
    levels[0].insert(levels[0].end(), points.begin(), points.end());
    // Three control points give n = 4 and levels of 4, 3 and 2 points. A single control point
    // leaves only level 0, which is a straight line. The buffers are allocated once here and
    // reused in every step.
    for (std::size_t size = n - 1; size >= 2; --size) levels.emplace_back(size);
    const float start = eng::time::time();
    float elapsed = 0.0f;
    while (elapsed < time) {
        if (!obj) co_return;
        elapsed = eng::time::time() - start;
        const float t = Clamp01(elapsed / time);
        // Each level blends neighbouring points of the level before it by t (de Casteljau's
        // method). Level 0 is never written, so the start and control points stay fixed. With a
        // start of 0 and points 10 and 0 on one axis, t = 0.5 gives 5 and 5, then 5: the curve is
        // drawn towards the middle point without reaching it.
        for (std::size_t k = 0; k + 1 < levels.size(); ++k)
            for (std::size_t j = 0; j + 1 < levels[k].size(); ++j)
                levels[k + 1][j] = levels[k][j] + (levels[k][j + 1] - levels[k][j]) * t;
        const std::vector<glm::vec3>& last = levels.back();
        obj->transform().set_position(last[0] + (last[1] - last[0]) * t);
        co_await eng::next_frame();
    }
    if (!obj) co_return;
    // Sets the exact end point, free of any rounding left by the blending.
    obj->transform().set_position(points.back());
    if (callback) callback();
}

}  // namespace

// ---- starters --------------------------------------------------------------------------------

void GenericCoroutines::DoAfterTime(float time, Callback effect, Host host) {
    if (eng::Component* h = LiveHost(host)) h->start_routine(DoAfterTimeCoroutine(time, std::move(effect)));
}

void GenericCoroutines::DoAfterRealTime(float time, Callback effect, Host host) {
    if (eng::Component* h = LiveHost(host)) h->start_routine(DoAfterRealTimeCoroutine(time, std::move(effect)));
}

void GenericCoroutines::Interpolate(eng::Transform* obj, float time, Callback callback, Host host,
                                    std::vector<glm::vec3> points) {
    if (eng::Component* h = LiveHost(host))
        h->start_routine(InterpolateCoroutine(obj, time, std::move(callback), std::move(points)));
}

void GenericCoroutines::Interpolate(eng::Transform* obj, float time, Callback callback, Host host,
                                    const std::vector<eng::Transform*>& points) {
    eng::Component* h = LiveHost(host);
    if (h == nullptr) return;
    std::vector<glm::vec3> positions;
    positions.reserve(points.size());
    // Missing transforms are dropped and the curve is built from the rest. If none remain, the
    // routine ends without moving or calling back.
    for (eng::Transform* p : points)
        if (p != nullptr) positions.push_back(p->position());
    h->start_routine(InterpolateCoroutine(obj, time, std::move(callback), std::move(positions)));
}

void GenericCoroutines::MoveTo(eng::Transform* obj, float time, eng::Transform* target, glm::vec3 offset,
                               Callback callback, Host host) {
    if (eng::Component* h = LiveHost(host))
        h->start_routine(MoveToCoroutine(obj, time, target, offset, std::move(callback)));
}

void GenericCoroutines::MoveTo(eng::Transform* obj, float time, eng::Transform* target, Callback callback, Host host) {
    MoveTo(obj, time, target, glm::vec3(0.0f), std::move(callback), std::move(host));
}

void GenericCoroutines::MoveAndRotateTo(eng::Transform* obj, float time, eng::Transform* target, Callback callback,
                                        Host host) {
    if (eng::Component* h = LiveHost(host))
        h->start_routine(MoveAndRotateToCoroutine(obj, time, target, glm::vec3(0.0f), std::move(callback)));
}

// ---- routine factories -----------------------------------------------------------------------

eng::Routine GenericCoroutines::DoAfterTimeCoroutine(float time, Callback effect) {
    return DelayedCall(time, std::move(effect), Clock::Game);
}

eng::Routine GenericCoroutines::DoAfterRealTimeCoroutine(float time, Callback effect) {
    return DelayedCall(time, std::move(effect), Clock::Real);
}

eng::Routine GenericCoroutines::InterpolateCoroutine(eng::Transform* obj, float time, Callback callback,
                                                     std::vector<glm::vec3> points) {
    // The handle is made during this call, not when the routine first runs, so the raw pointer
    // only has to be valid now. The two move factories work the same way.
    return Bezier(Hold(obj), time, std::move(callback), std::move(points));
}

eng::Routine GenericCoroutines::MoveToCoroutine(eng::Transform* obj, float time, eng::Transform* target,
                                                glm::vec3 offset, Callback callback) {
    return Move(Hold(obj), time, Hold(target), offset, std::move(callback), false);
}

eng::Routine GenericCoroutines::MoveAndRotateToCoroutine(eng::Transform* obj, float time, eng::Transform* target,
                                                         glm::vec3 offset, Callback callback) {
    return Move(Hold(obj), time, Hold(target), offset, std::move(callback), true);
}

eng::Routine GenericCoroutines::WaitForSecondsCoroutine(float seconds) { return Wait(seconds, Clock::Game); }

eng::Routine GenericCoroutines::WaitForSecondsRealtimeCoroutine(float seconds) { return Wait(seconds, Clock::Real); }

eng::Routine GenericCoroutines::DoEveryXSecondsCoroutine(float interval, Callback callback) {
    const float clamped = std::clamp(interval, 0.0f, std::numeric_limits<float>::max());
    // Each interval is measured from the frame in which the last wait ended, so lateness is not
    // caught up. With an interval of 1, a wait that ends at 1.1 is followed by one that ends no
    // earlier than 2.1, and a long frame that spans several intervals yields one call.
    for (;;) {
        // Taken before the wait, to detect one that finished without suspending.
        const std::uint64_t frame = eng::time::frame_count();
        co_await WaitForSecondsCoroutine(clamped);
        // A wait that ended without suspending still costs a frame: never loop within one frame.
        if (eng::time::frame_count() == frame) co_await eng::next_frame();
        if (callback) callback();
    }
}

// ---- wrappers --------------------------------------------------------------------------------

eng::Routine GenericCoroutines::DoAfterTime(float time, Callback effect) {
    co_await DoAfterTimeCoroutine(time, std::move(effect));
}

eng::Routine GenericCoroutines::DoAfterRealTime(float time, Callback effect) {
    co_await DoAfterRealTimeCoroutine(time, std::move(effect));
}

eng::Routine GenericCoroutines::MoveTo(eng::Transform* obj, float time, eng::Transform* target, glm::vec3 offset,
                                       Callback callback) {
    // This wrapper is itself a coroutine, so the pointers become weak handles only when it first
    // runs; they must still be valid then. The same holds for the other wrappers that take
    // transforms.
    co_await MoveToCoroutine(obj, time, target, offset, std::move(callback));
}

eng::Routine GenericCoroutines::MoveAndRotateTo(eng::Transform* obj, float time, eng::Transform* target,
                                                glm::vec3 offset, Callback callback) {
    co_await MoveAndRotateToCoroutine(obj, time, target, offset, std::move(callback));
}

eng::Routine GenericCoroutines::WaitForSeconds(float seconds) { co_await WaitForSecondsCoroutine(seconds); }

eng::Routine GenericCoroutines::WaitForSecondsRealtime(float seconds) {
    co_await WaitForSecondsRealtimeCoroutine(seconds);
}

eng::Routine GenericCoroutines::Interpolate(eng::Transform* obj, float time, Callback callback,
                                            std::vector<glm::vec3> points) {
    co_await InterpolateCoroutine(obj, time, std::move(callback), std::move(points));
}

}  // namespace Tarnwick::Utils
