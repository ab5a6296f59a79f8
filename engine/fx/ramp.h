#pragma once
/// Values over a particle's life (or along a line): keys at times in [0, 1], linearly
/// interpolated between keys and held beyond the first and last key. A ramp with no key is
/// "not set": its users fall back to a constant (white, 1).
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng::fx {

/// One key of a colour ramp.
struct ColourKey {
    /// Normalised time in [0, 1].
    float time = 0.0f;
    /// Linear RGBA.
    glm::vec4 colour{1.0f};
};

/// One key of a size ramp.
struct SizeKey {
    /// Normalised time in [0, 1].
    float time = 0.0f;
    /// Multiplier of the start size.
    float size = 1.0f;
};

namespace detail {
/// The keys around `t` and the blend between them (keys sorted by time, at least one).
template <class Key>
inline void bracket(const std::vector<Key>& keys, float t, const Key*& a, const Key*& b, float& f) {
    a = b = &keys.front();
    f = 0.0f;
    if (!(t > keys.front().time)) return;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            a = &keys[i - 1];
            b = &keys[i];
            const float span = b->time - a->time;
            f = span > 0.0f ? (t - a->time) / span : 1.0f;
            return;
        }
    }
    a = b = &keys.back();
}
}  // namespace detail

/// Colours over normalised time. Keys are sorted by time (data files refuse unsorted ones).
struct ColourRamp {
    std::vector<ColourKey> keys;
    bool empty() const { return keys.empty(); }
    /// The colour at `t` (clamped to the keys); white when empty.
    glm::vec4 evaluate(float t) const {
        if (keys.empty()) return glm::vec4(1.0f);
        const ColourKey *a, *b;
        float f;
        detail::bracket(keys, t, a, b, f);
        return a->colour + (b->colour - a->colour) * f;
    }
};

/// Size multipliers over normalised time.
struct SizeRamp {
    std::vector<SizeKey> keys;
    bool empty() const { return keys.empty(); }
    /// The multiplier at `t` (clamped to the keys); 1 when empty.
    float evaluate(float t) const {
        if (keys.empty()) return 1.0f;
        const SizeKey *a, *b;
        float f;
        detail::bracket(keys, t, a, b, f);
        return a->size + (b->size - a->size) * f;
    }
};

/// A range of floats drawn uniformly per particle; a constant when min == max. Written in data
/// files as one number or as [min, max].
struct Range {
    float min = 0.0f;
    float max = 0.0f;
    constexpr Range() = default;
    constexpr Range(float value) : min(value), max(value) {}  // NOLINT: a constant reads as a range
    constexpr Range(float lo, float hi) : min(lo), max(hi) {}
    friend bool operator==(const Range&, const Range&) = default;
};

/// The first problem of an authored ramp, as a readable line ("key 2: time 0.4 is before the
/// time 0.6 of key 1"); empty when fine. A ramp needs at least one key, times in [0, 1] in
/// ascending order, and finite values.
std::string ramp_problem(const ColourRamp& ramp);
std::string ramp_problem(const SizeRamp& ramp);

}  // namespace eng::fx
