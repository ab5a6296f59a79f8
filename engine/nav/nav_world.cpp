/*
 * Moves agents over the navigation mesh, with one `update_agent` call per agent and frame. The
 * setters only record wishes and flags in an agent's slot; the update plans a path when those
 * flags ask for it, walks along it and writes the result to the caller's pose. Slots are reused
 * through a free list, and the generation in an id tells a destroyed agent from its successor.
 * Builds and rebuilds made here go through `after_rebuild`, which marks the agents they touch so
 * that their paths are planned again.
 */
#include "engine/nav/nav_world.h"

#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/nav/path_follower.h"
#include "engine/platform/log.h"

namespace eng::nav {
namespace {

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string text(AgentId id) {
    return fmt::format("{}:{}", id.index, id.generation);
}
std::string text(const glm::vec3& p) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}

// True when `value` is a usable speed, acceleration or turning rate.
bool usable(float value) {
    // Zero is allowed: a speed of 0 holds an agent in place while it keeps its destination.
    return std::isfinite(value) && value >= 0.0f;
}

}  // namespace

// A slot outlives its agents: destroying one only marks the slot dead and raises the generation,
// so the other agents' indices stay valid.
struct NavWorld::Slot {
    std::uint32_t generation = 1;
    bool alive = false;
    bool enabled = false;
    AgentSettings settings;
    // Motion state; all of it is forgotten when the agent is disabled.
    bool has_destination = false;
    bool reached = false;        // the destination was reached (or is unreachable and the closest point was)
    bool needs_plan = false;     // the destination changed since the path was planned
    bool stale = false;          // the path cannot be trusted: the object was moved or the mesh changed
    bool place_pending = false;  // write the projected position at the next update (after enabling)
    glm::vec3 requested{0.0f};   // the destination as asked
    glm::vec3 target{0.0f};      // the destination projected to the mesh
    glm::vec3 last_out{0.0f};    // the position the last update left the object at
    detail::PathFollower path;
};

NavWorld::NavWorld(NavMeshSettings mesh_settings, NavWorldSettings settings)
    : mesh_(mesh_settings), settings_(settings) {
    // Up to this capacity, creating agents does not reallocate. Beyond it the slots may move, so a
    // `Slot` pointer must not be kept across `create_agent`.
    slots_.reserve(settings_.agent_capacity);
    free_.reserve(settings_.agent_capacity);
}
NavWorld::~NavWorld() = default;
NavWorld::NavWorld(NavWorld&&) noexcept = default;
NavWorld& NavWorld::operator=(NavWorld&&) noexcept = default;

// --- Mesh ---

bool NavWorld::build(NavGeometry geometry) {
    const bool ok = mesh_.build(std::move(geometry));
    // Runs even after a failed build, since the old mesh is gone either way and no planned path
    // can be trusted. Nullopt stands for the whole mesh.
    after_rebuild(std::nullopt);
    return ok;
}

bool NavWorld::build() {
    const bool ok = mesh_.build();
    after_rebuild(std::nullopt);
    return ok;
}

std::optional<TileChange> NavWorld::rebuild_tiles(const Aabb& area) {
    auto change = mesh_.rebuild_tiles(area);
    // No change means no tile was touched, so the agents keep their paths.
    if (change) after_rebuild(change->area);
    return change;
}

std::optional<TileChange> NavWorld::rebuild_changed() {
    auto change = mesh_.rebuild_changed();
    if (change) after_rebuild(change->area);
    return change;
}

// Marks each enabled agent whose position, destination or remaining path meets the changed area,
// grown by 0.4 + 0.3 = 0.7 with the default mesh settings. Agents still on their way also get
// their destination projected again, or stop if it has lost its ground.
void NavWorld::after_rebuild(const std::optional<Aabb>& area) {
    // Anything within an agent radius of a rebuilt tile may see different polygons.
    const std::optional<Aabb> zone =
        area ? std::optional(area->expanded(mesh_.settings().agent_radius + mesh_.settings().cell_size))
             : std::nullopt;
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.alive || !s.enabled) continue;
        const bool moving = s.has_destination && !s.reached;
        // An agent on a partial path is touched wherever the change lies, because distant new
        // ground may open the way to its destination.
        bool touched = !zone || zone->contains_xz(s.last_out) || (moving && s.path.partial());
        // `zone` holds a value here, since a missing one has already set `touched`.
        if (!touched && s.has_destination)
            touched = zone->contains_xz(s.requested) || zone->contains_xz(s.target) ||
                      (moving && s.path.crosses(*zone, s.last_out));
        if (!touched) continue;
        // Set for idle agents too: it makes `set_destination` accept the same point again instead
        // of taking it as already handled.
        s.stale = true;
        if (!moving) continue;
        // Projects the point as asked, not the old target, so a destination whose own ground has
        // just appeared moves onto it.
        if (auto t = mesh_.nearest_point(s.requested)) {
            s.target = *t;
            s.needs_plan = true;
        } else {
            stop_with(s, "its destination is no longer near the navigation mesh", s.requested);
        }
    }
}

// --- Agents ---

AgentSettings NavWorld::checked(const AgentSettings& settings, AgentId id) const {
    // Works on a copy and replaces only the bad values, so a faulty setting never prevents the
    // agent from being created.
    AgentSettings out = settings;
    const AgentSettings defaults;
    auto check = [&](float& value, float fallback, const char* name) {
        if (usable(value)) return;
        log::error(fmt::format("[nav] create_agent {}: {} must be finite and not negative (got {}); using {}",
                               text(id), name, value, fallback));
        value = fallback;
    };
    check(out.speed, defaults.speed, "speed");
    check(out.acceleration, defaults.acceleration, "acceleration");
    check(out.angular_speed, defaults.angular_speed, "angular_speed");
    return out;
}

AgentId NavWorld::create_agent(const AgentSettings& settings) {
    std::uint32_t index;
    // Takes the slot freed last; its generation was already raised by `destroy_agent`, so the new
    // id differs from the old one.
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    // Taken only after `emplace_back`, which may move the slots.
    Slot& s = slots_[index];
    const AgentId id{index, s.generation};
    s.alive = true;
    // A new agent starts disabled and refuses destinations until `set_enabled` gives it a
    // position.
    s.enabled = false;
    s.settings = checked(settings, id);
    reset_motion(s);
    ++live_;
    return id;
}

AgentId NavWorld::create_agent(const AgentSettings& settings, const glm::vec3& position) {
    const AgentId id = create_agent(settings);
    // The id is valid even when `position` is not near the mesh; the agent then waits there.
    set_enabled(id, true, position);
    return id;
}

bool NavWorld::destroy_agent(AgentId id) {
    Slot* s = find(id, "destroy_agent");
    if (!s) return false;
    s->alive = false;
    s->enabled = false;
    reset_motion(*s);
    // Raising the generation makes all copies of the old id fail in `contains`. When the counter
    // wraps from 4294967295 to 0 it skips to 1, so no agent ever has generation 0.
    if (++s->generation == 0) s->generation = 1;
    free_.push_back(id.index);
    --live_;
    return true;
}

bool NavWorld::contains(AgentId id) const {
    return id.index < slots_.size() && slots_[id.index].alive && slots_[id.index].generation == id.generation;
}

NavWorld::Slot* NavWorld::find(AgentId id, const char* operation) {
    // Casting const away is legal because this overload runs on a non-const world, whose slots are
    // not const either.
    return const_cast<Slot*>(static_cast<const NavWorld*>(this)->find(id, operation));
}

const NavWorld::Slot* NavWorld::find(AgentId id, const char* operation) const {
    if (contains(id)) return &slots_[id.index];
    // A null `operation` keeps the lookup silent; `status` uses that, as an unknown id is a normal
    // answer there.
    if (operation) log::warning(fmt::format("[nav] {}: agent {} does not exist", operation, text(id)));
    return nullptr;
}

// Leaves `last_out` alone; `set_enabled` overwrites it when the agent is next enabled.
void NavWorld::reset_motion(Slot& s) {
    s.has_destination = s.reached = s.needs_plan = s.stale = s.place_pending = false;
    s.requested = s.target = glm::vec3(0.0f);
    s.path.halt();
}

// The agent's index comes from the slot's address, so `s` must be an element of `slots_` and not a
// copy. Unlike `reset_motion`, this keeps `stale` and `place_pending` for the next update or
// destination.
void NavWorld::stop_with(Slot& s, const char* why, const glm::vec3& where) {
    log::warning(fmt::format("[nav] agent {}: {} {}; it stops",
                             text(AgentId{static_cast<std::uint32_t>(&s - slots_.data()), s.generation}), why,
                             text(where)));
    s.has_destination = s.reached = s.needs_plan = false;
    s.path.halt();
}

std::optional<glm::vec3> NavWorld::set_enabled(AgentId id, bool enabled, const glm::vec3& current_position) {
    Slot* s = find(id, "set_enabled");
    if (!s) return std::nullopt;
    // Repeating the current state changes nothing, so enabling an agent twice does not lose its
    // destination.
    if (s->enabled == enabled) return enabled ? std::optional(s->last_out) : std::nullopt;
    reset_motion(*s);
    s->enabled = enabled;
    if (!enabled) return std::nullopt;
    s->last_out = current_position;
    // The object's pose is not at hand here, so the move onto the mesh waits for the next
    // `update_agent`; the returned point only tells the caller where the mesh is nearest now.
    s->place_pending = true;
    const auto placed = mesh_.nearest_point(current_position);
    if (!placed)
        log::warning(
            fmt::format("[nav] agent {}: enabled at {}, which is not near the navigation mesh; it waits "
                        "there until it can be placed",
                        text(id), text(current_position)));
    return placed;
}

bool NavWorld::is_enabled(AgentId id) const {
    const Slot* s = find(id, "is_enabled");
    return s && s->enabled;
}

bool NavWorld::set_destination(AgentId id, const glm::vec3& destination) {
    Slot* s = find(id, "set_destination");
    if (!s) return false;
    if (!s->enabled) {
        log::warning(fmt::format("[nav] set_destination: agent {} is disabled; destination {} ignored",
                                 text(id), text(destination)));
        return false;
    }
    // Comes before the distance test, where NaN would compare as false. The previous destination
    // stays in force, whereas one too far from the mesh stops the agent.
    if (!finite(destination)) {
        log::error(fmt::format("[nav] set_destination: agent {}: the destination is not finite", text(id)));
        return false;
    }
    // Small shifts keep the current path. They are measured from the last accepted point, so they
    // add up: with an epsilon of 0.1, steps to 0.04 and 0.08 are skipped and the one to 0.12 is
    // accepted.
    if (s->has_destination && !s->stale &&
        glm::distance(destination, s->requested) < settings_.destination_epsilon)
        return true;
    const auto target = mesh_.nearest_point(destination);
    if (!target) {
        stop_with(*s, "has a destination that is not near the navigation mesh:", destination);
        return false;
    }
    s->requested = destination;
    s->target = *target;
    s->has_destination = true;
    s->reached = false;
    // The path search waits for the next update, so several new destinations within one frame cost
    // a single search.
    s->needs_plan = true;
    return true;
}

void NavWorld::stop(AgentId id) {
    if (Slot* s = find(id, "stop")) {
        s->has_destination = s->reached = s->needs_plan = false;
        s->path.halt();
    }
}

std::optional<glm::vec3> NavWorld::destination(AgentId id) const {
    const Slot* s = find(id, "destination");
    if (!s || !s->has_destination) return std::nullopt;
    // Gives the projected point, not the one asked for, and still does so after arrival because
    // `has_destination` stays set.
    return s->target;
}

void NavWorld::set_speed(AgentId id, float speed) {
    Slot* s = find(id, "set_speed");
    if (!s) return;
    if (!usable(speed)) {
        log::error(fmt::format("[nav] set_speed: agent {}: speed must be finite and not negative (got {})",
                               text(id), speed));
        return;
    }
    // Used from the next update on; the planned path does not depend on speed and is kept.
    s->settings.speed = speed;
}

float NavWorld::speed(AgentId id) const {
    const Slot* s = find(id, "speed");
    return s ? s->settings.speed : 0.0f;
}

void NavWorld::set_acceleration(AgentId id, float acceleration) {
    Slot* s = find(id, "set_acceleration");
    if (!s) return;
    if (!usable(acceleration)) {
        log::error(
            fmt::format("[nav] set_acceleration: agent {}: acceleration must be finite and not negative "
                        "(got {})",
                        text(id), acceleration));
        return;
    }
    s->settings.acceleration = acceleration;
}

float NavWorld::acceleration(AgentId id) const {
    const Slot* s = find(id, "acceleration");
    return s ? s->settings.acceleration : 0.0f;
}

void NavWorld::set_angular_speed(AgentId id, float degrees_per_second) {
    Slot* s = find(id, "set_angular_speed");
    if (!s) return;
    if (!usable(degrees_per_second)) {
        log::error(
            fmt::format("[nav] set_angular_speed: agent {}: angular speed must be finite and not negative "
                        "(got {})",
                        text(id), degrees_per_second));
        return;
    }
    s->settings.angular_speed = degrees_per_second;
}

float NavWorld::angular_speed(AgentId id) const {
    const Slot* s = find(id, "angular_speed");
    return s ? s->settings.angular_speed : 0.0f;
}

AgentStatus NavWorld::status(AgentId id) const {
    const Slot* s = find(id, nullptr);
    if (!s) return AgentStatus::invalid;
    if (!s->enabled) return AgentStatus::disabled;
    // An agent that has arrived keeps its destination but counts as idle.
    return s->has_destination && !s->reached ? AgentStatus::moving : AgentStatus::idle;
}

float NavWorld::current_speed(AgentId id) const {
    const Slot* s = find(id, "current_speed");
    return s ? s->path.speed() : 0.0f;
}

glm::vec3 NavWorld::velocity(AgentId id) const {
    const Slot* s = find(id, "velocity");
    return s ? s->path.velocity() : glm::vec3(0.0f);
}

// --- Per-frame motion ---

bool NavWorld::plan(Slot& s, glm::vec3& position) {
    // Counts each search, including failed ones and continuations of cut paths.
    ++path_queries_;
    // Corners go straight into the follower's own buffer, so planning copies nothing; `assign`
    // then tells it how many are valid.
    const PathResult r = mesh_.find_path(position, s.target, s.path.buffer());
    if (!r.found) {
        stop_with(s, "finds no path: it stands off the navigation mesh at", position);
        return false;
    }
    // Planning from off the mesh places the agent on it; small offsets are walked away.
    const glm::vec3 start = s.path.buffer()[0];
    if (glm::distance(start, position) > settings_.displacement_tolerance) position = start;
    s.path.assign(r.count, r.truncated, r.partial);
    s.needs_plan = s.stale = false;
    return true;
}

// Works in a fixed order: place the agent or detect outside movement, plan if needed, walk, then
// turn. Every exit past the enabled check stores `last_out`, because the next update compares the
// incoming pose with it to see whether something else moved the object.
void NavWorld::update_agent(AgentId id, float dt, AgentPose& pose) {
    Slot* found = find(id, "update_agent");
    if (!found || !found->enabled) return;
    Slot& s = *found;

    if (s.place_pending) {
        // Cleared even when no ground is found, so placing is tried once; `stale` then makes a
        // later move plan afresh from wherever the object stands.
        s.place_pending = false;
        if (const auto placed = mesh_.nearest_point(pose.position))
            pose.position = *placed;
        else
            s.stale = true;
    } else if (glm::distance(pose.position, s.last_out) > settings_.displacement_tolerance) {
        s.stale = true;
    }

    const bool moving = s.has_destination && !s.reached;
    // Written as a negation so that a NaN `dt` also ends here. A zero `dt` alone does not halt the
    // follower, so a paused frame leaves its motion as it was.
    if (!moving || s.settings.speed <= 0.0f || !(dt > 0.0f)) {
        if (!moving || s.settings.speed <= 0.0f) s.path.halt();
        s.last_out = pose.position;
        return;
    }
    // A failed plan has already stopped the agent through `stop_with`, so only the position is
    // left to record.
    if ((s.needs_plan || s.stale || !s.path.has_path()) && !plan(s, pose.position)) {
        s.last_out = pose.position;
        return;
    }

    const float v = s.path.pick_speed(pose.position, dt, s.settings.speed, s.settings.acceleration);
    float left = s.path.move(pose.position, v * dt);
    // A path cut by the corner buffer runs out before the goal. It is planned again from here and
    // the unused distance is spent on it, so the agent does not lose part of its step at the
    // joint.
    if (!s.path.has_path() && s.path.truncated() && plan(s, pose.position))
        left = s.path.move(pose.position, left);  // the path goes on: one continuation per update
    // A used-up path that was not cut counts as arrival. That includes a partial path, so an agent
    // with an unreachable destination rests at the closest point instead of planning every frame.
    if (!s.path.has_path() && !s.path.truncated()) {
        s.reached = true;
        s.path.halt();
    }
    // An agent that did not walk keeps its rotation. The turn is capped per update: 360 degrees
    // per second and a `dt` of 0.02 allow 7.2 degrees.
    if (v > 0.0f)
        pose.rotation = detail::turn_towards(pose.rotation, s.path.heading(), s.settings.angular_speed * dt);
    s.last_out = pose.position;
}

}  // namespace eng::nav
