#pragma once
/// Emits, moves and retires particles: bursts and a rate per emission cycle, lifetime, start
/// speed in a cone, gravity and drag, colour and size over life, local or world space, at most
/// `main.max_particles` alive. Live particles sit in one buffer reserved for the maximum, so
/// emitting and retiring allocate nothing. The system draws its numbers from a generator of its
/// own: the same seed and the same frames give the same particles, headless or in a window.
///
/// Simulated once per frame in the library update (see FxSystem), on game time, while the
/// component is enabled on an active object. Deactivating the object clears its particles; with
/// `main.play_on_awake` every activation plays it again from the start of its cycle.
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/event/event.h"
#include "engine/fx/particle.h"
#include "engine/platform/random.h"

namespace eng::fx {

class ParticleSystem : public Component {
public:
    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    /// Multiplies the start colour over the particle's life (unset: white).
    ColourRamp colour_over_life;
    /// Multiplies the start size over the particle's life (unset: 1).
    SizeRamp size_over_life;
    RendererModule renderer;

    /// Starts emitting from the start of the cycle (after `main.start_delay`). Does nothing while
    /// the system is emitting already; particles still alive are kept.
    void play();
    /// Stops emitting; live particles run out their lives unless `clear_particles`.
    void stop(bool clear_particles = false);
    /// Removes every live particle at once.
    void clear();
    /// Emits `count` particles now, playing or not (dropped beyond the maximum).
    void emit(int count);

    /// From `play` until `stop` or the end of a non-looping cycle.
    bool is_emitting() const { return emitting_; }
    /// From `play` until `stop`, or until a finished non-looping system's last particle died.
    bool is_playing() const { return playing_; }
    /// Emitting, or particles left.
    bool is_alive() const { return emitting_ || !particles_.empty(); }

    /// Live particles, in no particular order. They may be changed in place: a particle whose
    /// `remaining` is set to 0 or below dies at the next update.
    std::span<Particle> particles() { return particles_; }
    std::span<const Particle> particles() const { return particles_; }
    std::size_t particle_count() const { return particles_.size(); }
    /// Seconds into the current cycle.
    float cycle_time() const { return cycle_time_; }

    /// Restarts the random numbers from `seed` (0 derives one from the object, as at creation).
    void set_seed(std::uint32_t seed);

    /// Advances the system by `dt` seconds: ages and moves the particles, retires the dead ones,
    /// then emits; when that leaves it no longer alive, raises `stopped` and applies the stop
    /// action. FxSystem calls it every frame; tests and tools may call it directly.
    void simulate(float dt);

    /// A particle's world position, colour (start colour × ramp) and size (start size × ramp).
    glm::vec3 world_position(const Particle& p) const;
    glm::vec4 colour_of(const Particle& p) const;
    float size_of(const Particle& p) const;
    /// Appends the camera-facing quads of every live particle.
    void append_quads(std::vector<ParticleQuad>& out) const;

    /// Raised once when the system stops being alive (stopped or finished, last particle gone),
    /// before its stop action.
    Event<ParticleSystem&>& stopped() { return stopped_; }

    void on_create() override;
    void on_enable() override;
    void on_disable() override;

private:
    friend class FxSystem;
    /// `simulate` without its ending: true when the system stopped being alive in this step.
    bool advance(float dt);
    /// Raises `stopped` and applies the stop action.
    void finish();
    void reserve_pool();
    void restart_cycle();
    void emit_during(float from, float to, float frame_end);
    bool spawn(float age);
    glm::vec3 gravity_in_simulation_space() const;

    std::vector<Particle> particles_;
    std::vector<int> burst_fired_;
    Random random_;
    Event<ParticleSystem&> stopped_;
    float cycle_time_ = 0.0f;
    float delay_left_ = 0.0f;
    float next_rate_emission_ = 0.0f;
    bool emitting_ = false;
    bool playing_ = false;
};

}  // namespace eng::fx
