#include "engine/fx/ramp.h"

#include <cmath>

#include <fmt/format.h>

namespace eng::fx {
namespace {

float value_of(const ColourKey& k, int c) { return k.colour[c]; }
float value_of(const SizeKey& k, int) { return k.size; }
constexpr int channels(const ColourKey*) { return 4; }
constexpr int channels(const SizeKey*) { return 1; }

// Finds the keys around `t` and the blend between them; keys are sorted.
template <class Key, class Lerp>
auto evaluate_keys(const std::vector<Key>& keys, float t, Lerp lerp) {
    if (!(t > keys.front().time)) return lerp(keys.front(), keys.front(), 0.0f);
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.time - a.time;
            return lerp(a, b, span > 0.0f ? (t - a.time) / span : 1.0f);
        }
    }
    return lerp(keys.back(), keys.back(), 0.0f);
}

template <class Key>
std::string problem_of(const std::vector<Key>& keys) {
    if (keys.empty()) return "an empty ramp: give at least one key";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const float t = keys[i].time;
        if (!std::isfinite(t) || t < 0.0f || t > 1.0f)
            return fmt::format("key {}: time {} is outside 0..1", i, t);
        if (i > 0 && t < keys[i - 1].time)
            return fmt::format("key {}: time {} is before the time {} of key {}", i, t, keys[i - 1].time, i - 1);
        for (int c = 0; c < channels(static_cast<const Key*>(nullptr)); ++c)
            if (!std::isfinite(value_of(keys[i], c))) return fmt::format("key {}: a value is not a finite number", i);
    }
    return {};
}

}  // namespace

glm::vec4 ColourRamp::evaluate(float t) const {
    if (keys.empty()) return glm::vec4(1.0f);
    return evaluate_keys(keys, t, [](const ColourKey& a, const ColourKey& b, float f) {
        return glm::mix(a.colour, b.colour, f);
    });
}

float SizeRamp::evaluate(float t) const {
    if (keys.empty()) return 1.0f;
    return evaluate_keys(keys, t, [](const SizeKey& a, const SizeKey& b, float f) { return a.size + (b.size - a.size) * f; });
}

std::string ramp_problem(const ColourRamp& ramp) { return problem_of(ramp.keys); }
std::string ramp_problem(const SizeRamp& ramp) {
    std::string problem = problem_of(ramp.keys);
    for (std::size_t i = 0; problem.empty() && i < ramp.keys.size(); ++i)
        if (ramp.keys[i].size < 0.0f) problem = fmt::format("key {}: size {} is below 0", i, ramp.keys[i].size);
    return problem;
}

}  // namespace eng::fx
