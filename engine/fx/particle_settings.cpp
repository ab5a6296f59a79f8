// The rules authored particle settings must keep; data files refuse settings that break them,
// naming the field.
#include <cmath>

#include <fmt/format.h>

#include "engine/fx/particle.h"

namespace eng::fx {
namespace {

bool finite(float v) { return std::isfinite(v); }
bool finite(const Range& r) { return std::isfinite(r.min) && std::isfinite(r.max); }

// Gives a constant as one number and a true range as a pair, so `Range(2)` reads "2" and 1 to 3
// reads "[1, 3]", the two forms data files use.
std::string range_text(const Range& r) {
    return r.min == r.max ? fmt::format("{}", r.min) : fmt::format("[{}, {}]", r.min, r.max);
}

// The problem of a range that must stay at or above (or strictly above) `floor`.
FieldProblem range_floor(const char* field, const Range& r, float floor, bool strict, const char* what) {
    // Must come first: NaN makes both comparisons below false, so it would pass as a good range.
    if (!finite(r)) return {field, "not a finite number"};
    if (r.min > r.max) return {field, fmt::format("min {} is above max {}", r.min, r.max)};
    // Testing `min` is enough, since `max` is known by now to be no smaller. With a floor of 0,
    // [0, 2] is refused when `strict` and accepted otherwise.
    if (strict ? r.min <= floor : r.min < floor)
        return {field, fmt::format("{} {} must be {} {}", what, range_text(r), strict ? "above" : "at least", floor)};
    return {};
}

// Wraps the value as a constant range, so both ends are equal and the message prints a single
// number.
FieldProblem value_floor(const char* field, float v, float floor, bool strict, const char* what) {
    return range_floor(field, Range(v), floor, strict, what);
}

}  // namespace

// Stops at the first problem, so the order of the tests decides which field is named when several
// are wrong.
FieldProblem check(const MainModule& m) {
    if (auto p = value_floor("duration", m.duration, 0.0f, true, "a duration")) return p;
    if (auto p = value_floor("startDelay", m.start_delay, 0.0f, false, "a delay")) return p;
    if (auto p = range_floor("startLifetime", m.start_lifetime, 0.0f, true, "a lifetime")) return p;
    // Speeds may be negative. The huge negative floor lets this share the finite and min/max
    // tests, though a value below it is still refused.
    if (auto p = range_floor("startSpeed", m.start_speed, -1e30f, false, "a speed")) return p;
    if (auto p = range_floor("startSize", m.start_size, 0.0f, false, "a size")) return p;
    if (auto p = range_floor("startRotation", m.start_rotation, -1e30f, false, "a rotation")) return p;
    if (auto p = range_floor("rotationSpeed", m.rotation_speed, -1e30f, false, "a spin")) return p;
    if (!finite(m.gravity)) return {"gravity", "not a finite number"};
    if (auto p = value_floor("drag", m.drag, 0.0f, false, "a drag")) return p;
    if (m.max_particles < 0) return {"maxParticles", fmt::format("a maximum count {} must be at least 0", m.max_particles)};
    if (m.max_particles > max_particle_limit)
        return {"maxParticles", fmt::format("a maximum count {} is above the limit of {}", m.max_particles, max_particle_limit)};
    return {};
}

FieldProblem check(const EmissionModule& e) {
    if (auto p = value_floor("rateOverTime", e.rate_over_time, 0.0f, false, "a rate")) return p;
    for (std::size_t i = 0; i < e.bursts.size(); ++i) {
        const Burst& b = e.bursts[i];
        // `p` is shared by the tests of one burst, each run only while it is empty, so the index
        // is added in one place below.
        FieldProblem p = value_floor("time", b.time, 0.0f, false, "a burst time");
        if (!p) p = range_floor("count", b.count, 0.0f, false, "a burst count");
        if (!p && b.cycles < 1) p = {"cycles", fmt::format("{} cycles: a burst fires at least once", b.cycles)};
        // The interval counts only for a repeating burst: 1 cycle with interval 0 passes, 2 cycles
        // with interval 0 do not.
        if (!p && b.cycles > 1) p = value_floor("interval", b.interval, 0.0f, true, "a repeat interval");
        // Puts the burst's place before the field: a bad `count` in the second burst is reported
        // as "bursts[1].count".
        if (p) return {fmt::format("bursts[{}].{}", i, p.field), p.problem};
    }
    return {};
}

FieldProblem check(const ShapeModule& s) {
    if (!finite(s.angle) || s.angle < 0.0f || s.angle > 180.0f)
        return {"angle", fmt::format("a cone angle {} must be within 0..180 degrees", s.angle)};
    if (auto p = value_floor("radius", s.radius, 0.0f, false, "a radius")) return p;
    return {};
}

}  // namespace eng::fx
