/*
 * Steers the herder towards a point and sidesteps when it makes no headway. PathWalker keeps the
 * corners it found between calls and aims at the next one, or straight at the goal when it has
 * none left. StuckWatch compares positions over time and may replace the wanted direction. Both
 * carry state from call to call, so one instance should follow one herder.
 */
#include "app/autoplay/path_walker.h"

#include <algorithm>
#include <span>

#include "app/autoplay/flat_geometry.h"
#include "app/autoplay/touch_steering.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_world.h"
#include "engine/nav/navigation_system.h"
#include "engine/time/clock.h"

namespace app::autoplay {
namespace {

double Now() { return eng::time::time(); }

}  // namespace

glm::vec2 PathWalker::Toward(glm::vec3 h, glm::vec3 goal, float arrive) {
    const float remaining = FlatDistance(h, goal);
    if (remaining <= arrive) return {0, 0};
    glm::vec3 aim = goal;
    auto* nav = eng::World::current().find_system<eng::nav::NavigationSystem>();
    const eng::nav::NavWorld* navWorld = nav ? nav->nav_world() : nullptr;
    if (navWorld != nullptr && navWorld->mesh().built()) {
        if (FlatDistance(goal, pathGoal_) > 1.0f || Now() - pathTime_ > 1.0) {
            pathGoal_ = goal;
            pathTime_ = Now();
            // Cleared before the search, so a failed one leaves no old corners and the aim stays
            // on the goal.
            cornerCount_ = 0;
            nextCorner_ = 1;
            const eng::nav::NavMesh& mesh = navWorld->mesh();
            const auto from = mesh.nearest_point(h), to = mesh.nearest_point(goal);
            // Only where the mesh covers both ends: elsewhere it says nothing of the herder's way.
            if (from && to && FlatDistance(*from, h) < 1.5f && FlatDistance(*to, goal) < 1.5f) {
                const eng::nav::PathResult path = mesh.find_path(h, goal, std::span<glm::vec3>(corners_));
                if (path.found) cornerCount_ = static_cast<int>(path.count);
            }
        }
        while (nextCorner_ < cornerCount_ && FlatDistance(h, corners_[nextCorner_]) < 0.4f) ++nextCorner_;
        if (nextCorner_ < cornerCount_) aim = corners_[nextCorner_];
    }
    // At 0.5 units left the speed is 0.5; at 0.2 it is held at 0.35, above the length at which
    // TouchSteering lifts the finger.
    const float speed = std::clamp(remaining / 1.0f, 0.35f, 1.0f);
    return Unit(Flat(aim - h)) * speed;
}

glm::vec2 StuckWatch::Adjust(glm::vec3 h, glm::vec2 wanted) {
    if (glm::length(wanted) < TouchSteering::stop_length) {
        watchPosition_ = h;
        watchTime_ = Now();
        return wanted;
    }
    if (Now() - watchTime_ >= 1.5) {
        if (FlatDistance(h, watchPosition_) < 0.25f && Now() >= sidestepUntil_) {
            sidestepUntil_ = Now() + 0.8;
            // Flipped before use, so the first sidestep has sign -1: for a wanted (0, 1) it heads
            // mostly to +x.
            sidestepSign_ = -sidestepSign_;
        }
        watchPosition_ = h;
        watchTime_ = Now();
    }
    if (Now() < sidestepUntil_) {
        const glm::vec2 along = Unit(wanted);
        return Unit(glm::vec2(-along.y, along.x) * sidestepSign_ + along * 0.2f);
    }
    return wanted;
}

}  // namespace app::autoplay
