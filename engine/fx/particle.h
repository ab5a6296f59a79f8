#pragma once
/// The settings of a particle system, grouped as in data files ("main", "emission", "shape",
/// "renderer"), one live particle, and what the window draws of it.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/fx/field_problem.h"
#include "engine/fx/ramp.h"

namespace eng::fx {

/// Where live particles are kept: relative to the system's transform (they move with it) or in
/// the world (they stay where they were emitted).
enum class SimulationSpace : std::uint8_t { local, world };

/// What a system does to its object once it has stopped and its last particle has died.
enum class StopAction : std::uint8_t { none, disable, destroy };

/// Where particles start and which way they go. The emission axis is the object's local up (+Y).
enum class EmitterShape : std::uint8_t {
    /// From a disc of `radius` across the axis; a particle at the disc's rim leaves tilted `angle`
    /// degrees outwards, one at the centre along the axis (any direction within the cone when the
    /// radius is 0).
    cone,
    /// From a ball of `radius`, in every direction.
    sphere,
};

/// The picture of one particle quad, drawn in code.
enum class ParticleSprite : std::uint8_t {
    soft,    ///< a round glow fading to its edge (smoke, dust, light)
    disc,    ///< a solid disc with a darker rim and a highlight (tokens, drops)
    square,  ///< a plain square
    spark,   ///< a four-pointed star with a bright core (sparkles)
    ring,    ///< a thin circle
};

/// How a particle's colour meets what is behind it.
enum class ParticleBlend : std::uint8_t { alpha, additive };

/// The largest `max_particles` a system takes: its buffer is reserved whole.
inline constexpr int max_particle_limit = 100000;

struct MainModule {
    /// Length of one emission cycle, seconds (> 0).
    float duration = 5.0f;
    /// Whether the cycle repeats; a non-looping system stops emitting at the cycle's end.
    bool looping = true;
    /// Seconds between `play` and the cycle's start (≥ 0).
    float start_delay = 0.0f;
    /// Seconds a particle lives (> 0).
    Range start_lifetime{2.0f};
    /// Speed along the emitted direction, units per second.
    Range start_speed{5.0f};
    /// Size of the quad, world units (≥ 0).
    Range start_size{0.5f};
    /// Turn of the quad on screen, degrees.
    Range start_rotation{0.0f};
    /// Spin of the quad, degrees per second.
    Range rotation_speed{0.0f};
    /// Start colour, linear RGBA.
    glm::vec4 start_colour{1.0f};
    /// When set, each particle takes a uniformly random colour of this ramp instead.
    ColourRamp random_colour;
    /// Multiplier of the world's gravity (9.81 units/s² down); negative floats upwards.
    float gravity = 0.0f;
    /// Fraction of speed lost per second, exponentially (≥ 0).
    float drag = 0.0f;
    SimulationSpace simulation_space = SimulationSpace::local;
    /// Most particles alive at once, in [0, `max_particle_limit`]; emission beyond it is dropped.
    int max_particles = 1000;
    /// Plays on creation and on every activation.
    bool play_on_awake = true;
    /// Seed of the system's own random numbers; 0 derives one from the object.
    std::uint32_t seed = 0;
    StopAction stop_action = StopAction::none;
};

/// A number of particles at once at a time of the cycle, possibly repeated.
struct Burst {
    /// Seconds into the cycle (≥ 0).
    float time = 0.0f;
    /// Particles per burst (≥ 0), rounded.
    Range count{10.0f};
    /// How many times it fires per cycle (≥ 1).
    int cycles = 1;
    /// Seconds between repeats (> 0 when cycles > 1).
    float interval = 0.1f;
};

struct EmissionModule {
    /// Emission on or off (particles already alive go on either way).
    bool enabled = true;
    /// Particles per second, evenly spaced (≥ 0).
    float rate_over_time = 10.0f;
    std::vector<Burst> bursts;
};

struct ShapeModule {
    EmitterShape shape = EmitterShape::cone;
    /// Cone half-angle, degrees, in [0, 180].
    float angle = 25.0f;
    /// Radius of the disc or ball, units (≥ 0).
    float radius = 0.5f;
};

struct RendererModule {
    ParticleSprite sprite = ParticleSprite::soft;
    ParticleBlend blend = ParticleBlend::alpha;
};

/// One live particle, in the system's simulation space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    /// Seconds it lives in all.
    float lifetime = 1.0f;
    /// Seconds it has left; at 0 or below it dies at the next update.
    float remaining = 1.0f;
    /// Start size and start colour, before the ramps over life.
    float size = 1.0f;
    glm::vec4 colour{1.0f};
    /// Degrees, and degrees per second.
    float rotation = 0.0f;
    float rotation_speed = 0.0f;

    /// Normalised age in [0, 1].
    float age() const { return lifetime > 0.0f ? glm::clamp(1.0f - remaining / lifetime, 0.0f, 1.0f) : 1.0f; }
};

/// A particle as drawn: a camera-facing quad.
struct ParticleQuad {
    glm::vec3 position{0.0f};  ///< world position of the centre
    float size = 1.0f;         ///< edge length, world units
    glm::vec4 colour{1.0f};    ///< linear RGBA, ramps applied
    float rotation = 0.0f;     ///< radians, counter-clockwise on screen
};

/// The first problem of each module, or an empty field when it is fine.
FieldProblem check(const MainModule& main);
FieldProblem check(const EmissionModule& emission);
FieldProblem check(const ShapeModule& shape);

}  // namespace eng::fx
