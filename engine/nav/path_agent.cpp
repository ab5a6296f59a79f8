/*
 * Connects a scene object's transform to an agent in the `NavWorld`. The component's own fields
 * hold the tuning, and a destination set before the mesh exists waits in `waiting_destination_`.
 * `bind` creates the agent from both; afterwards the setters also forward to the world, and
 * `update` carries the pose there and back each frame.
 */
#include "engine/nav/path_agent.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/nav/nav_world.h"
#include "engine/nav/navigation_system.h"
#include "engine/platform/log.h"

WK_COMPONENT(eng::nav::PathAgent, "Engine.Nav.PathAgent") {
    eng::nav::PathAgent::describe_fields(f);
}

namespace eng::nav {
namespace {

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void PathAgent::describe_fields(Fields<PathAgent>& f) {
    f.field("speed", &PathAgent::speed_);
    f.field("acceleration", &PathAgent::acceleration_);
    f.field("angularSpeed", &PathAgent::angular_speed_);
}

// `id_` is set only by `bind` and cleared on removal, so a null result means "not bound" and
// callers fall back on the component's own state. Testing it first also keeps `system_` from being
// dereferenced before `on_create` sets it.
NavWorld* PathAgent::world() const {
    return id_ ? system_->nav_world() : nullptr;
}

bool PathAgent::usable(float value, const char* what) const {
    if (std::isfinite(value) && value >= 0.0f) return true;
    log::error(fmt::format("[PathAgent] '{}': {} must be finite and not negative (got {}); ignored", name(),
                           what, value));
    return false;
}

void PathAgent::set_speed(float speed) {
    if (!usable(speed, "speed")) return;
    // The field is written even without a world, since `bind` later passes it on through
    // `settings()`. The two setters below work the same way.
    speed_ = speed;
    if (NavWorld* w = world()) w->set_speed(id_, speed);
}

void PathAgent::set_acceleration(float acceleration) {
    if (!usable(acceleration, "acceleration")) return;
    acceleration_ = acceleration;
    if (NavWorld* w = world()) w->set_acceleration(id_, acceleration);
}

void PathAgent::set_angular_speed(float degrees_per_second) {
    if (!usable(degrees_per_second, "angular speed")) return;
    angular_speed_ = degrees_per_second;
    if (NavWorld* w = world()) w->set_angular_speed(id_, degrees_per_second);
}

void PathAgent::set_destination(const glm::vec3& destination) {
    if (!is_active_and_enabled()) {
        log::warning(
            fmt::format("[PathAgent] '{}': set_destination ({:.2f}, {:.2f}, {:.2f}) on a disabled agent; "
                        "ignored",
                        name(), destination.x, destination.y, destination.z));
        return;
    }
    if (!finite(destination)) {
        log::error(
            fmt::format("[PathAgent] '{}': set_destination: the destination is not finite; ignored", name()));
        return;
    }
    if (NavWorld* w = world())
        w->set_destination(id_, destination);
    else
        waiting_destination_ = destination;
}

glm::vec3 PathAgent::destination() const {
    if (const NavWorld* w = world()) {
        // A bound agent without a destination falls through to the object's position.
        if (const auto d = w->destination(id_)) return *d;
    } else if (waiting_destination_) {
        return *waiting_destination_;
    }
    return transform().position();
}

void PathAgent::stop() {
    // Without this, a stop before the first build would be undone when `bind` hands over the
    // waiting destination.
    waiting_destination_.reset();
    if (NavWorld* w = world()) w->stop(id_);
}

bool PathAgent::has_path() const {
    if (const NavWorld* w = world()) return w->status(id_) == AgentStatus::moving;
    return waiting_destination_.has_value();
}

glm::vec3 PathAgent::velocity() const {
    const NavWorld* w = world();
    return w ? w->velocity(id_) : glm::vec3(0.0f);
}

// --- Lifecycle ---

void PathAgent::on_create() {
    const AgentSettings defaults;
    auto check = [this](float& value, float fallback, const char* field) {
        if (std::isfinite(value) && value >= 0.0f) return;
        log::error(fmt::format("[PathAgent] '{}': {} must be finite and not negative (got {}); using {}",
                               name(), field, value, fallback));
        value = fallback;
    };
    // Authored values don't pass through the setters, so they are checked here. This must precede
    // `add_agent`, which binds at once when the mesh exists and copies the values.
    check(speed_, defaults.speed, "speed");
    check(acceleration_, defaults.acceleration, "acceleration");
    check(angular_speed_, defaults.angular_speed, "angularSpeed");
    system_ = &World::current().system<NavigationSystem>();
    system_->add_agent(*this);
}

void PathAgent::on_enable() {
    // Before the first build this does nothing, and `bind` enables the agent instead. If `bind`
    // has already enabled it, the repeated call changes nothing.
    if (NavWorld* w = world()) w->set_enabled(id_, true, transform().position());
}

void PathAgent::on_disable() {
    // An agent disabled and enabled again before the build therefore starts without a destination.
    waiting_destination_.reset();
    if (NavWorld* w = world()) w->set_enabled(id_, false, transform().position());
}

void PathAgent::on_destroy() {
    if (system_) system_->remove_agent(*this);
}

void PathAgent::bind(NavWorld& world) {
    // The agent is created disabled and has to be enabled before it gets its destination, because
    // the world ignores destinations for disabled agents.
    id_ = world.create_agent(settings());
    if (is_active_and_enabled()) {
        world.set_enabled(id_, true, transform().position());
        if (waiting_destination_) world.set_destination(id_, *waiting_destination_);
    }
    // Cleared even when the agent is inactive; from here on the world holds the destination.
    waiting_destination_.reset();
}

void PathAgent::update(NavWorld& world, float dt) {
    if (!is_active_and_enabled()) return;
    Transform& t = transform();
    AgentPose pose{t.position(), t.rotation()};
    // Kept to write back only what changed: an agent that turns without moving sets just the
    // rotation, and one at speed 0 leaves the transform to whoever else moves the object. The
    // comparison is exact, so even a tiny step is written.
    const AgentPose before = pose;
    world.update_agent(id_, dt, pose);
    const bool moved = pose.position != before.position;
    const bool turned = pose.rotation != before.rotation;
    if (moved && turned)
        t.set_position_and_rotation(pose.position, pose.rotation);
    else if (moved)
        t.set_position(pose.position);
    else if (turned)
        t.set_rotation(pose.rotation);
}

}  // namespace eng::nav
