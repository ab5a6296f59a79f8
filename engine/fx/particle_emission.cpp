// The particle step: ageing and moving the live particles, then the emission cycle (start delay,
// bursts, the rate), then new particles. Particles emitted during a frame are aged by the part of
// the frame after their emission, so a stream stays even at any frame rate.
#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/transform.h"
#include "engine/fx/particle_system.h"

namespace eng::fx {
namespace {

constexpr float world_gravity = 9.81f;
// Short enough to be a flash, long enough to be one frame's particle at any sane frame rate.
constexpr float min_lifetime = 1e-3f;
constexpr float min_duration = 1e-3f;

float draw(Random& random, const Range& r) { return r.min == r.max ? r.min : random.range_float(r.min, r.max); }

// Moves a particle on by `dt`: velocity change `dv` (gravity × dt), then drag factor `keep`.
inline void integrate(Particle& p, const glm::vec3& dv, float keep, float dt) {
    p.velocity = (p.velocity + dv) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.rotation_speed * dt;
}

float drag_factor(float drag, float dt) { return drag > 0.0f ? std::exp(-drag * dt) : 1.0f; }

}  // namespace

glm::vec3 ParticleSystem::gravity_in_simulation_space() const {
    const glm::vec3 g(0.0f, -world_gravity * main.gravity, 0.0f);
    return main.simulation_space == SimulationSpace::world ? g : transform().inverse_transform_direction(g);
}

bool ParticleSystem::advance(float dt) {
    const bool was_alive = is_alive();
    if (!(dt > 0.0f)) return false;

    const glm::vec3 dv = gravity_in_simulation_space() * dt;
    const float keep = drag_factor(main.drag, dt);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.remaining -= dt;
        if (!(p.remaining > 0.0f)) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        integrate(p, dv, keep, dt);
        ++i;
    }

    if (emitting_) {
        reserve_pool();
        float left = dt;
        if (delay_left_ > 0.0f) {
            const float d = std::min(delay_left_, left);
            delay_left_ -= d;
            left -= d;
        }
        const float duration = std::max(main.duration, min_duration);
        while (left > 0.0f && emitting_) {
            const float step = std::min(left, duration - cycle_time_);
            // A particle emitted at the start of this span lives through `left` of the frame.
            emit_during(cycle_time_, cycle_time_ + step, left);
            cycle_time_ += step;
            left -= step;
            if (cycle_time_ >= duration) {
                if (main.looping) {
                    cycle_time_ = 0.0f;
                    std::fill(burst_fired_.begin(), burst_fired_.end(), 0);
                } else {
                    emitting_ = false;
                }
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
    return was_alive && !is_alive();
}

void ParticleSystem::emit_during(float from, float to, float age_at_from) {
    if (!emission.enabled) return;
    for (std::size_t i = 0; i < emission.bursts.size() && i < burst_fired_.size(); ++i) {
        const Burst& b = emission.bursts[i];
        int& fired = burst_fired_[i];
        while (fired < b.cycles) {
            const float at = b.time + static_cast<float>(fired) * std::max(b.interval, 0.0f);
            if (at >= to) break;
            ++fired;
            if (at < from) continue;  // passed before this cycle's settings had it
            const int count = static_cast<int>(std::lround(std::max(draw(random_, b.count), 0.0f)));
            for (int k = 0; k < count; ++k)
                if (!spawn(age_at_from - (at - from))) break;
        }
    }
    if (!(emission.rate_over_time > 0.0f)) return;
    const float interval = 1.0f / emission.rate_over_time;
    const float length = to - from;
    float next = std::min(next_rate_emission_, interval);
    while (next < length) {
        if (!spawn(age_at_from - next)) {
            // Full: the rest of this span's particles are dropped, keeping the rhythm.
            next += interval * std::ceil((length - next) / interval);
            break;
        }
        next += interval;
    }
    next_rate_emission_ = std::max(next - length, 0.0f);
}

bool ParticleSystem::spawn(float age) {
    if (particles_.size() >= static_cast<std::size_t>(std::clamp(main.max_particles, 0, max_particle_limit))) return false;

    glm::vec3 position(0.0f);
    glm::vec3 direction(0.0f, 1.0f, 0.0f);
    const float radius = std::max(shape.radius, 0.0f);
    const float angle = glm::radians(std::clamp(shape.angle, 0.0f, 180.0f));
    switch (shape.shape) {
        case EmitterShape::cone: {
            const glm::vec2 d = random_.inside_unit_circle();
            float tilt = 0.0f;
            glm::vec2 outwards(1.0f, 0.0f);
            if (radius > 0.0f) {
                position = glm::vec3(d.x, 0.0f, d.y) * radius;
                const float r = glm::length(d);
                tilt = angle * r;
                if (r > 1e-6f) outwards = d / r;
            } else {
                // Uniform over the cap of the cone.
                const float c = 1.0f + (std::cos(angle) - 1.0f) * random_.value();
                tilt = std::acos(std::clamp(c, -1.0f, 1.0f));
                const float turn = random_.range_float(0.0f, glm::two_pi<float>());
                outwards = {std::cos(turn), std::sin(turn)};
            }
            direction = {outwards.x * std::sin(tilt), std::cos(tilt), outwards.y * std::sin(tilt)};
            break;
        }
        case EmitterShape::sphere: {
            const float z = random_.range_float(-1.0f, 1.0f);
            const float turn = random_.range_float(0.0f, glm::two_pi<float>());
            const float ring = std::sqrt(std::max(1.0f - z * z, 0.0f));
            direction = {ring * std::cos(turn), z, ring * std::sin(turn)};
            position = direction * radius * std::cbrt(random_.value());
            break;
        }
    }

    Particle p;
    p.velocity = direction * draw(random_, main.start_speed);
    p.lifetime = std::max(draw(random_, main.start_lifetime), min_lifetime);
    p.remaining = p.lifetime;
    p.size = std::max(draw(random_, main.start_size), 0.0f);
    p.rotation = draw(random_, main.start_rotation);
    p.rotation_speed = draw(random_, main.rotation_speed);
    p.colour = main.random_colour.empty() ? main.start_colour : main.random_colour.evaluate(random_.value());
    if (main.simulation_space == SimulationSpace::world) {
        p.position = transform().transform_point(position);
        p.velocity = transform().transform_direction(p.velocity);
    } else {
        p.position = position;
    }
    if (age > 0.0f) {
        p.remaining -= age;
        if (!(p.remaining > 0.0f)) return true;  // born and gone within the frame
        integrate(p, gravity_in_simulation_space() * age, drag_factor(main.drag, age), age);
    }
    particles_.push_back(p);
    return true;
}

}  // namespace eng::fx
