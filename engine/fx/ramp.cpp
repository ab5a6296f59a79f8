/*
 * Checks authored ramps and returns the first problem as text, or an empty string. One template
 * walks the keys of either ramp type, reading their numbers through the `value_of` and `channels`
 * overloads. Size ramps then get a second pass that refuses negative sizes.
 */
#include "engine/fx/ramp.h"

#include <cmath>

#include <fmt/format.h>

namespace eng::fx {
namespace {

float value_of(const ColourKey& k, int c) { return k.colour[c]; }
float value_of(const SizeKey& k, int) { return k.size; }
// The pointer only selects the overload by key type and is not read, so callers pass null.
constexpr int channels(const ColourKey*) { return 4; }
constexpr int channels(const SizeKey*) { return 1; }

template <class Key>
std::string problem_of(const std::vector<Key>& keys, const char* kind) {
    if (keys.empty()) return fmt::format("an empty {} ramp: give at least one key", kind);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const float t = keys[i].time;
        if (!std::isfinite(t) || t < 0.0f || t > 1.0f)
            return fmt::format("key {}: time {} is outside 0..1", i, t);
        // Equal times are allowed and make a jump: with keys at 0, 0.5, 0.5 and 1, `evaluate(0.5)`
        // gives the second key and later times start from the third.
        if (i > 0 && t < keys[i - 1].time)
            return fmt::format("key {}: time {} is before the time {} of key {}", i, t, keys[i - 1].time, i - 1);
        for (int c = 0; c < channels(static_cast<const Key*>(nullptr)); ++c)
            if (!std::isfinite(value_of(keys[i], c))) return fmt::format("key {}: a value is not a finite number", i);
    }
    return {};
}

}  // namespace

std::string ramp_problem(const ColourRamp& ramp) { return problem_of(ramp.keys, "colour"); }
std::string ramp_problem(const SizeRamp& ramp) {
    std::string problem = problem_of(ramp.keys, "size");
    for (std::size_t i = 0; problem.empty() && i < ramp.keys.size(); ++i)
        if (ramp.keys[i].size < 0.0f) problem = fmt::format("key {}: size {} is below 0", i, ramp.keys[i].size);
    return problem;
}

}  // namespace eng::fx
