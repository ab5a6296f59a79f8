#pragma once
/// Random numbers that are the same on every machine: a PCG32 generator with its own range
/// mapping (no standard-library distributions, whose results differ between libraries), and the
/// engine's one global generator.
#include <cstdint>
#include <glm/ext/quaternion_float.hpp>
#include <glm/ext/vector_float2.hpp>

namespace eng {

/// A PCG32 generator (64-bit state, 32-bit output) and the draws the engine offers. The same seed
/// gives the same sequence of draws everywhere; a draw may consume several outputs.
class Random {
public:
    /// The seed of the global generator at start and after each test.
    static constexpr std::uint64_t default_seed = 0x853c49e6748fea9bULL;
    /// The stream used unless one is given.
    static constexpr std::uint64_t default_stream = 0xda3e39cb94b95bdbULL;

    /// A generator started from `seed` on `stream` (generators on different streams never share
    /// a sequence).
    explicit Random(std::uint64_t seed = default_seed, std::uint64_t stream = default_stream);

    /// A generator seeded from the clock: a different sequence on every run.
    static Random from_clock();

    /// Restarts the sequence from `seed`, keeping the stream.
    void seed(std::uint64_t seed);

    /// The next raw 32-bit output.
    std::uint32_t next_u32();

    /// A uniform integer in [a, b); `a` itself when a >= b. Unbiased for every range.
    int range_int(int a, int b);

    /// A uniform float between a and b, both included (2^24 evenly spaced steps).
    float range_float(float a, float b);

    /// A uniform float in [0, 1], both included.
    float value();

    /// A uniformly distributed rotation (unit quaternion).
    glm::quat rotation();

    /// A uniform point of the unit disc (length at most 1).
    glm::vec2 inside_unit_circle();

    /// Where the sequence stands (for digests of a run's state; drawing is the only way on).
    std::uint64_t state() const { return state_; }

  private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 0;
};

/// The engine's global generator. It starts from `Random::default_seed`; tests get that seed back
/// after each test.
namespace random {

/// The global generator itself.
Random& global();
/// Restarts the global sequence from `seed`.
void seed(std::uint64_t seed);
/// `Random::range_int` on the global generator: [a, b), `a` when a >= b.
int range_int(int a, int b);
/// `Random::range_float` on the global generator: [a, b] inclusive.
float range_float(float a, float b);
/// `Random::value` on the global generator: [0, 1].
float value();
/// `Random::rotation` on the global generator.
glm::quat rotation();
/// `Random::inside_unit_circle` on the global generator.
glm::vec2 inside_unit_circle();

}  // namespace random
}  // namespace eng
