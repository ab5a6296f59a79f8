/*
 * Carries a particle system from creation through playing to its stop action, and turns live
 * particles into quads. Enabling registers it with `FxSystem` and may start it; disabling
 * unregisters it and drops its particles. `simulate` steps the system through `advance` and calls
 * `finish` only when that step ended it. The burst counts, cycle time and next rate emission
 * describe one cycle and are reset together in `restart_cycle`.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/fx/fx_system.h"

namespace eng::fx {

void ParticleSystem::on_create() {
    set_seed(main.seed);
    reserve_pool();
}

void ParticleSystem::on_enable() {
    FxSystem::current().add(*this);
    if (main.play_on_awake) play();
}

void ParticleSystem::on_disable() {
    if (auto* s = World::current().find_system<FxSystem>()) s->remove(*this);
    // Neither `stop` nor `clear` calls `finish`, so this raises no `stopped` and applies no stop
    // action.
    stop(true);
}

// The `+ 1` keeps an id of 0 from giving a seed of 0; the unsigned product may wrap.
void ParticleSystem::set_seed(std::uint32_t seed) {
    // An unseeded system takes its object's id, so copies of one template differ from each other
    // while a scene built twice repeats itself.
    const std::uint64_t s = seed != 0 ? seed : 0x9e3779b97f4a7c15ULL * std::uint64_t(scene_object().instance_id() + 1);
    random_.seed(s);
}

void ParticleSystem::reserve_pool() {
    // Clamps before the cast takes effect, since a negative maximum would become a huge unsigned
    // size.
    const auto wanted = static_cast<std::size_t>(std::clamp(main.max_particles, 0, max_particle_limit));
    // The buffer only grows here. Growing moves the particles, so spans taken from `particles()`
    // earlier no longer hold.
    if (particles_.capacity() < wanted) particles_.reserve(wanted);
    // Keeps one count per burst; a changed number of bursts sets all counts back to 0.
    if (burst_fired_.size() != emission.bursts.size()) burst_fired_.assign(emission.bursts.size(), 0);
}

void ParticleSystem::restart_cycle() {
    reserve_pool();
    std::fill(burst_fired_.begin(), burst_fired_.end(), 0);
    cycle_time_ = 0.0f;
    next_rate_emission_ = 0.0f;
}

void ParticleSystem::play() {
    if (emitting_) return;
    restart_cycle();
    delay_left_ = std::max(main.start_delay, 0.0f);
    emitting_ = true;
    playing_ = true;
}

void ParticleSystem::stop(bool clear_particles) {
    emitting_ = false;
    playing_ = false;
    if (clear_particles) clear();
}

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::emit(int count) {
    // The maximum may have changed since creation, so the room is checked again before spawning.
    reserve_pool();
    for (int i = 0; i < count; ++i)
        if (!spawn(0.0f)) break;
}

void ParticleSystem::simulate(float dt) {
    if (advance(dt)) finish();
}

void ParticleSystem::finish() {
    // Listeners run before the action, and `stop_action` is read after them, so a change they make
    // to it takes effect.
    stopped_.raise(*this);
    switch (main.stop_action) {
        case StopAction::none: break;
        case StopAction::disable: scene_object().set_active(false); break;
        case StopAction::destroy: World::current().destroy(scene_object()); break;
    }
}

glm::vec3 ParticleSystem::world_position(const Particle& p) const {
    return main.simulation_space == SimulationSpace::world ? p.position : transform().transform_point(p.position);
}

glm::vec4 ParticleSystem::colour_of(const Particle& p) const { return p.colour * colour_over_life.evaluate(p.age()); }

float ParticleSystem::size_of(const Particle& p) const { return p.size * size_over_life.evaluate(p.age()); }

void ParticleSystem::append_quads(std::vector<ParticleQuad>& out) const {
    const bool local = main.simulation_space == SimulationSpace::local;
    const glm::mat4& to_world = transform().local_to_world();
    for (const Particle& p : particles_) {
        const float age = p.age();
        ParticleQuad q;
        // The w of 1 makes the object's translation apply; world-space positions are used as they
        // are.
        q.position = local ? glm::vec3(to_world * glm::vec4(p.position, 1.0f)) : p.position;
        q.size = p.size * size_over_life.evaluate(age);
        q.colour = p.colour * colour_over_life.evaluate(age);
        q.rotation = glm::radians(p.rotation);
        out.push_back(q);
    }
}

}  // namespace eng::fx
