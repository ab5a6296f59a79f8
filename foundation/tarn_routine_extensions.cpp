/*
 * Animates transforms and labels with coroutines that do one step per frame. Most transform
 * functions read the starting pose, then hand Over two lambdas: one sets the blended pose, the
 * other the exact end pose. Following a target and counting a label have loops of their own,
 * because the first rereads its goal each frame and the second runs at an even pace. Each
 * animation holds a Ref to what it changes and tests it after every wait, before touching the
 * object again.
 */
#include "foundation/tarn_routine_extensions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/time/clock.h"
#include "engine/ui/text_label.h"

namespace {

// Eased progress from 0 to 1, slow at both ends. For start 10 and duration 2, time 10.5 gives t =
// 0.25 and the result 0.0625 * 2.5 = 0.15625. A duration of zero or less counts as finished.
float Smooth(float start, float duration) {
    const float t = duration > 0 ? std::clamp((eng::time::time() - start) / duration, 0.0f, 1.0f) : 1.0f;
    return t * t * (3 - 2 * t);
}

/// Runs `step(s)` every frame until `duration` has passed (while `obj` lives), then `last()`.
template <class Step, class Last>
eng::Routine Over(eng::Ref<eng::SceneObject> obj, float duration, Step step, Last last) {
    // The step and last callables are taken by value, so the coroutine keeps them after the
    // function that made them has returned.
    const float start = eng::time::time();
    while (eng::time::time() < start + duration) {
        // The object may have been destroyed during the wait, and the lambdas hold only a plain
        // reference to its transform, so this test must come before the step.
        if (!obj) co_return;
        step(Smooth(start, duration));
        co_await eng::next_frame();
    }
    // The loop ends before progress reaches 1, so the exact end value is set here. With a duration
    // of 0 this is the only change made.
    if (obj) last();
}

}  // namespace

namespace TarnSceneObjectExtensions {

eng::Routine WaitForSecondsLite(eng::SceneObject&, float seconds) {
    // A negative time waits as long as its positive twin: -2 at time 10 waits until 12. Zero ends
    // without suspending.
    const float until = eng::time::time() + std::abs(seconds);
    while (eng::time::time() < until)
        co_await eng::next_frame();
}

}  // namespace TarnSceneObjectExtensions

namespace TarnTransformExtensions {

eng::Routine SmoothRotation(eng::Transform& t, glm::quat rotation, float duration) {
    // This function is not a coroutine itself, so the starting rotation is read at the call, while
    // the clock starts when the body of Over runs. The same holds for the other functions that
    // return Over.
    const glm::quat from = t.rotation();
    return Over(
        &t.scene_object(), duration,
        [&t, from, rotation](float s) { t.set_rotation(glm::normalize(glm::slerp(from, rotation, s))); },
        [&t, rotation] { t.set_rotation(rotation); });
}

eng::Routine SmoothMovement(eng::Transform& t, glm::vec3 position, float duration) {
    // The start stays fixed and each frame sets an absolute position, so other changes to the
    // position are overwritten while this runs. From x = 0 to 10, a quarter of the time gives
    // 1.5625.
    const glm::vec3 from = t.position();
    return Over(
        &t.scene_object(), duration,
        [&t, from, position](float s) { t.set_position(glm::mix(from, position, s)); },
        [&t, position] { t.set_position(position); });
}

eng::Routine SmoothFollow(eng::Transform& t, eng::Transform& followTarget, float duration) {
    // Blends from this fixed start towards wherever the target is now, so a moving target is still
    // met at the end.
    const glm::vec3 from = t.position();
    eng::Ref<eng::SceneObject> target = &followTarget.scene_object();
    const float start = eng::time::time();
    eng::Ref<eng::SceneObject> self = &t.scene_object();
    while (eng::time::time() < start + duration) {
        // Both transforms are plain references, so either object's end must stop the routine
        // before they are used.
        if (!self || !target) co_return;
        t.set_position(glm::mix(from, followTarget.position(), Smooth(start, duration)));
        co_await eng::next_frame();
    }
    if (self && target) t.set_position(followTarget.position());
}

eng::Routine SmoothMovementAndLocalScale(eng::Transform& t, glm::vec3 position, glm::vec3 localScale,
                                         float duration) {
    // Both values use the same progress and so arrive together; the position is in world space,
    // the scale relative to the parent.
    const glm::vec3 from = t.position(), fromScale = t.local_scale();
    return Over(
        &t.scene_object(), duration,
        [&t, from, fromScale, position, localScale](float s) {
            t.set_position(glm::mix(from, position, s));
            t.set_local_scale(glm::mix(fromScale, localScale, s));
        },
        [&t, position, localScale] {
            t.set_position(position);
            t.set_local_scale(localScale);
        });
}

eng::Routine SmoothMovementAndRotation(eng::Transform& t, glm::vec3 position, glm::quat rotation,
                                       float duration) {
    const glm::vec3 from = t.position();
    const glm::quat fromRotation = t.rotation();
    return Over(
        &t.scene_object(), duration,
        [&t, from, fromRotation, position, rotation](float s) {
            // Normalizing removes the rounding error of the interpolation, so a unit quaternion is
            // stored.
            t.set_position_and_rotation(glm::mix(from, position, s),
                                        glm::normalize(glm::slerp(fromRotation, rotation, s)));
        },
        [&t, position, rotation] { t.set_position_and_rotation(position, rotation); });
}

eng::Routine SmoothLocalScale(eng::Transform& t, glm::vec3 localScale, float duration) {
    const glm::vec3 from = t.local_scale();
    return Over(
        &t.scene_object(), duration,
        [&t, from, localScale](float s) { t.set_local_scale(glm::mix(from, localScale, s)); },
        [&t, localScale] { t.set_local_scale(localScale); });
}

eng::Routine SmoothLocalMovement(eng::Transform& t, glm::vec3 position, float duration) {
    // Relative to the parent, so the object still moves along with its parent during the
    // animation.
    const glm::vec3 from = t.local_position();
    return Over(
        &t.scene_object(), duration,
        [&t, from, position](float s) { t.set_local_position(glm::mix(from, position, s)); },
        [&t, position] { t.set_local_position(position); });
}

}  // namespace TarnTransformExtensions

namespace TarnTextLabelExtensions {

eng::Routine AnimateValueChange(eng::ui::TextLabel& text, int oldValue, int newValue, float duration) {
    eng::Ref<eng::ui::TextLabel> label = &text;
    const float start = eng::time::time();
    // Unlike in Over the end is included, so a duration of 0 still makes one pass, with t = 1, and
    // waits a frame.
    while (eng::time::time() <= start + duration) {
        if (!label) co_return;
        const float t = duration > 0 ? std::clamp((eng::time::time() - start) / duration, 0.0f, 1.0f) : 1.0f;
        const float v =
            static_cast<float>(oldValue) + (static_cast<float>(newValue) - static_cast<float>(oldValue)) * t;
        // Halves go to the even number in the default rounding mode: from 10 to 20, a quarter of
        // the way is 12.5 and shows "12".
        label->set_text(std::to_string(static_cast<int>(std::nearbyint(v))));
        co_await eng::next_frame();
    }
    // Written from the integer itself, because a float cannot hold every whole number above
    // 16777216.
    if (label) label->set_text(std::to_string(newValue));
}

}  // namespace TarnTextLabelExtensions
