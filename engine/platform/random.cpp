/*
 * Every draw comes down to `next_u32`, which advances the state by one step. Some draws repeat
 * until a candidate fits, so the number of steps varies, and adding or reordering draws changes
 * all later results. The free functions forward to one shared generator made on first use. Nothing
 * locks a generator's state, so threads must not draw from the same one at once.
 */
#include "engine/platform/random.h"

#include <atomic>
#include <chrono>
#include <cmath>

#include "engine/platform/static_registry.h"

namespace eng {

// The low bit is forced to one because the recurrence visits all 2^64 states only with an odd
// increment; stream 3 gives 7.
Random::Random(std::uint64_t seed_value, std::uint64_t stream) : increment_((stream << 1u) | 1u) {
    seed(seed_value);
}

Random Random::from_clock() {
    static std::atomic<std::uint64_t> created{0};
    const auto wall = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const auto mono = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The atomic add gives simultaneous callers distinct numbers, which alter both seed and
    // stream.
    const std::uint64_t n = created.fetch_add(1);
    // Two generators made in the same clock tick still differ by their counter.
    return Random(wall ^ (mono << 1) ^ (n * 0x9e3779b97f4a7c15ULL), default_stream + n);
}

// The first step turns state 0 into the increment, the seed is added to that, and the second step
// mixes it in. Both outputs are discarded.
void Random::seed(std::uint64_t seed_value) {
    state_ = 0;
    next_u32();
    state_ += seed_value;
    next_u32();
}

std::uint32_t Random::next_u32() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask keeps the left shift below 32 when `rot` is 0.
    return (shifted >> rot) | (shifted << ((0u - rot) & 31u));
}

int Random::range_int(int a, int b) {
    if (a >= b) return a;
    // Multiply-shift with rejection of the short tail: exact uniformity in integer arithmetic.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    std::uint64_t m = std::uint64_t{next_u32()} * span;
    auto low = static_cast<std::uint32_t>(m);
    // The threshold is below `span`, so a low word of at least `span` passes without the costly
    // division. For a span of 6 the threshold is 2^32 mod 6 = 4, and low words 0 to 3 are redrawn.
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = std::uint64_t{next_u32()} * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    // Added in 64 bits because the offset can exceed an int when the range is wider than 2^31.
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(m >> 32));
}

float Random::value() {
    // 24 bits fill a float's mantissa; dividing by the largest keeps both ends reachable.
    return static_cast<float>(next_u32() >> 8) / 16777215.0f;
}

float Random::range_float(float a, float b) {
    const float t = value();
    // Returns `b` exactly, since a + (b - a) may round to a neighbour. The clamp below catches
    // rounding elsewhere and also works when a > b.
    if (t == 1.0f) return b;
    const float r = a + (b - a) * t;
    const float lo = a < b ? a : b;
    const float hi = a < b ? b : a;
    return r < lo ? lo : (r > hi ? hi : r);
}

glm::quat Random::rotation() {
    // A uniform point of the 4-ball, pushed to the sphere: uniform over rotations, and only
    // +, * and sqrt, which give the same bits everywhere.
    for (;;) {
        const float x = range_float(-1.0f, 1.0f);
        const float y = range_float(-1.0f, 1.0f);
        const float z = range_float(-1.0f, 1.0f);
        const float w = range_float(-1.0f, 1.0f);
        const float len2 = x * x + y * y + z * z + w * w;
        // About 31% of candidates pass. Very short vectors are dropped because normalising them
        // would magnify the grid of the draws, or divide by zero.
        if (len2 > 1.0f || len2 < 1e-4f) continue;
        const float inv = 1.0f / std::sqrt(len2);
        glm::quat q;
        q.x = x * inv;
        q.y = y * inv;
        q.z = z * inv;
        q.w = w * inv;
        return q;
    }
}

glm::vec2 Random::inside_unit_circle() {
    for (;;) {
        const float x = range_float(-1.0f, 1.0f);
        const float y = range_float(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

namespace random {

Random& global() {
    // The reset is registered once, together with construction. It calls `global()` when run
    // because the generator does not exist yet at this point.
    static Random generator = [] {
        static_registry::add([] { global().seed(Random::default_seed); });
        return Random();
    }();
    return generator;
}

void seed(std::uint64_t seed_value) { global().seed(seed_value); }
int range_int(int a, int b) { return global().range_int(a, b); }
float range_float(float a, float b) { return global().range_float(a, b); }
float value() { return global().value(); }
glm::quat rotation() { return global().rotation(); }
glm::vec2 inside_unit_circle() { return global().inside_unit_circle(); }

}  // namespace random
}  // namespace eng
