/*
 * The states control a sheep through its path agent. Wandering and fleeing give it destinations
 * and switch to each other on a physics tick, depending on whether the sheep has a herder. The
 * queue state halts the agent by zero speed, the agent-free state by disabling it. Wandering and
 * queueing save agent values in Entry and restore them in Exit, so the two must run as a pair.
 */
#include "game/sheep_states.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/math/mathf.h"
#include "engine/nav/path_agent.h"
#include "engine/platform/random.h"
#include "engine/time/clock.h"
#include "game/woldkeep.h"

namespace Tarnwick::Woldkeep {

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kLeastFleeSpeed = 0.1f;

// Guards against dividing by a length near zero; a zero result simply drops out of the weighted
// sum in FleeingState.
glm::vec3 normalized_or_zero(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

}  // namespace

// Wandering.

void Sheep::WanderingState::Entry() {
    if (eng::nav::PathAgent* a = sheep->agent.get()) {
        backupMoveSpeed = a->speed();
        backupAcceleration = a->acceleration();
        a->set_speed(sheep->wanderingMoveSpeed);
        a->set_acceleration(sheep->wanderingAcceleration);
    }
    lastWanderingTime = eng::time::time();
    nextWanderingTime = eng::random::range_float(sheep->minMaxWanderingTime.x, sheep->minMaxWanderingTime.y);
}

void Sheep::WanderingState::PhysicsTick() {
    if (sheep->woldkeep) {
        sheep->ChangeState(sheep->fleeingState.get());
        return;
    }
    const float now = eng::time::time();
    if (now - lastWanderingTime < nextWanderingTime) return;
    const float angle = eng::random::range_float(0.0f, kTwoPi);
    const float range = eng::random::range_float(sheep->minMaxWanderingRange.x, sheep->minMaxWanderingRange.y);
    const glm::vec3 destination =
        sheep->transform().position() + glm::vec3(std::cos(angle) * range, 0.0f, std::sin(angle) * range);
    lastWanderingTime = now;
    const float trip = sheep->wanderingMoveSpeed > 0 ? range / sheep->wanderingMoveSpeed : 0.0f;
    // The timer runs from departure, so travel time is added to the pause: 6 units at 2 per second
    // plus a pause of 4 give 7 seconds.
    nextWanderingTime =
        trip + eng::random::range_float(sheep->minMaxWanderingTime.x, sheep->minMaxWanderingTime.y);
    eng::nav::PathAgent* a = sheep->agent.get();
    if (a != nullptr && a->is_active_and_enabled()) a->set_destination(destination);
}

void Sheep::WanderingState::Exit() {
    if (eng::nav::PathAgent* a = sheep->agent.get()) {
        a->set_speed(backupMoveSpeed);
        a->set_acceleration(backupAcceleration);
    }
}

// Fleeing.

void Sheep::FleeingState::Entry() {
    target = sheep->target;
    sheepTransform = &sheep->scene_object();
    lastCalculationTime = eng::random::range_float(0.0f, sheep->calculationCooldown);
}

void Sheep::FleeingState::PhysicsTick() {
    Woldkeep* herder = sheep->woldkeep.get();
    eng::SceneObject* herderObject = sheep->woldkeepTransform.get();
    if (herder == nullptr || herderObject == nullptr) {
        sheep->ChangeState(sheep->wanderingState.get());
        return;
    }
    eng::nav::PathAgent* a = sheep->agent.get();
    if (a == nullptr || !a->is_active_and_enabled()) return;
    const float now = eng::time::time();
    if (now - lastCalculationTime <= sheep->calculationCooldown) return;

    const glm::vec3 position = sheep->transform().position();
    const glm::vec3 away = position - herderObject->transform().position();
    eng::SceneObject* goal = target.get();
    const glm::vec3 toTarget = goal ? goal->transform().position() - position : glm::vec3(0.0f);
    const float distance = glm::length(away);

    const glm::vec2 range = sheep->minMaxDistanceToFlee;
    // Is 0 at distance `range.y` and 1 at `distanceForFullSpeed`. With 6 and 2, a distance of 4
    // gives 0.5, and a base speed of 4.1 then yields 0.1 + 4 * 0.5 = 2.1. Equal bounds leave no
    // span to divide by, so the least speed applies.
    const float t = range.y == sheep->distanceForFullSpeed
                        ? 0.0f
                        : eng::mathf::clamp01(eng::mathf::inverse_lerp(range.y, sheep->distanceForFullSpeed, distance));
    const float speed = kLeastFleeSpeed + (sheep->baseSpeed - kLeastFleeSpeed) * t;
    a->set_speed(speed);
    // The speed value doubles as step length, kept within the flee range. std::clamp needs its
    // bounds in order, hence min and max.
    const float step = std::clamp(speed, std::min(range.x, range.y), std::max(range.x, range.y));
    const float weight = sheep->weightForDirection;
    // A weight of 0.25 means one quarter towards the target and three quarters away from the
    // herder. The sum is not normalized again, so opposing pulls shorten the step.
    const glm::vec3 direction = normalized_or_zero(toTarget) * weight + normalized_or_zero(away) * (1.0f - weight);
    a->set_destination(position + direction * step * herder->HerdingPower());
    lastCalculationTime = now;
}

// Queued.

void Sheep::QueueState::Entry() {
    if (eng::nav::PathAgent* a = sheep->agent.get()) {
        backupMoveSpeed = a->speed();
        a->set_speed(0.0f);
    }
}

void Sheep::QueueState::Exit() {
    if (eng::nav::PathAgent* a = sheep->agent.get()) a->set_speed(backupMoveSpeed);
}

// Free of the agent.

void Sheep::NavMeshFreeState::Entry() {
    // A disabled agent also fails the `is_active_and_enabled` tests that guard setting
    // destinations in the wandering and fleeing states.
    if (eng::nav::PathAgent* a = sheep->agent.get()) a->set_enabled(false);
}

void Sheep::NavMeshFreeState::Exit() {
    if (eng::nav::PathAgent* a = sheep->agent.get()) a->set_enabled(true);
}

}  // namespace Tarnwick::Woldkeep
