/*
 * Turns authored points into one cubic per segment plus a table of cumulative chord lengths, then
 * answers queries by distance. The constructor builds both. A query passes through locate, which
 * turns a distance into a segment and a local u, and position_of or tangent_of evaluates the cubic
 * there. locate needs at least one segment, so the public queries answer for an empty segment list
 * before calling it.
 */
#include "engine/spline/spline.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace eng {
namespace {

bool finite(glm::vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Centripetal knot interval between two points.
float knot_interval(glm::vec3 a, glm::vec3 b) {
    // Chords of 1 and 4 units give intervals of 1 and 2.
    return std::sqrt(glm::length(b - a));
}

}  // namespace

std::string_view spline_kind_name(SplineKind kind) {
    switch (kind) {
        case SplineKind::polyline:
            return "polyline";
        case SplineKind::catmull_rom:
            return "catmull_rom";
    }
    // Reached only by a value outside the enumerators.
    return "catmull_rom";
}

std::vector<std::string> validate_spline_points(std::span<const glm::vec3> points) {
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!finite(points[i]))
            problems.push_back(fmt::format("point {}: a coordinate is not a finite number", i));
    }
    return problems;
}

Spline::Spline(std::vector<glm::vec3> points, SplineKind kind, int samples_per_segment)
    : authored_(std::move(points)), kind_(kind) {
    std::vector<glm::vec3> p;
    p.reserve(authored_.size());
    for (glm::vec3 q : authored_) {
        if (!finite(q)) continue;
        // Compares with the last kept point, so A, NaN, A collapses to one A. The limit is a
        // squared length, a gap of 1e-6 units. A zero gap would give a zero knot interval and a
        // division by zero in the tangents below.
        if (!p.empty() && glm::dot(q - p.back(), q - p.back()) < 1e-12f) continue;
        p.push_back(q);
    }
    if (p.empty()) return;
    // Set before the early return, so a lone usable point is still what position queries answer.
    single_point_ = p.front();
    if (p.size() < 2) return;

    const std::size_t n = p.size() - 1;
    segments_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec3 p1 = p[i];
        glm::vec3 p2 = p[i + 1];
        Segment& s = segments_[i];
        s.end = p2;
        if (kind_ == SplineKind::polyline) {
            // A line is the cubic with a and b left at zero, so the same evaluation code serves
            // both kinds.
            s.c = p2 - p1;
            s.d = p1;
            continue;
        }
        // Mirrored phantom points beyond the ends.
        glm::vec3 p0 = i > 0 ? p[i - 1] : 2.0f * p1 - p2;
        glm::vec3 p3 = i + 2 < p.size() ? p[i + 2] : 2.0f * p2 - p1;
        float d01 = knot_interval(p0, p1);
        float d12 = knot_interval(p1, p2);
        float d23 = knot_interval(p2, p3);
        // Tangents of the non-uniform Catmull-Rom at p1 and p2, rescaled from knot time to u.
        glm::vec3 m1 = ((p1 - p0) / d01 - (p2 - p0) / (d01 + d12) + (p2 - p1) / d12) * d12;
        glm::vec3 m2 = ((p2 - p1) / d12 - (p3 - p1) / (d12 + d23) + (p3 - p2) / d23) * d12;
        // Hermite form: p(0) = p1, p(1) = p2, with derivatives m1 and m2 there. For just two
        // points at 0 and 4 on an axis, the phantoms are -4 and 8, both tangents come out as 4,
        // and a and b cancel to zero, leaving a straight line at even speed.
        s.a = 2.0f * p1 + m1 - 2.0f * p2 + m2;
        s.b = -3.0f * p1 - 2.0f * m1 + 3.0f * p2 - m2;
        s.c = m1;
        s.d = p1;
    }

    // One chord measures a straight segment exactly. The lower bound of 1 keeps a zero or negative
    // count from leaving the table without chords.
    const int samples = kind_ == SplineKind::polyline ? 1 : std::max(1, samples_per_segment);
    sample_distance_.reserve(n * samples + 1);
    sample_param_.reserve(n * samples + 1);
    sample_distance_.push_back(0.0f);
    sample_param_.push_back(0.0f);
    // Summed in double so that rounding does not build up over many short chords.
    double total = 0.0;
    glm::vec3 previous = p.front();
    for (std::size_t i = 0; i < n; ++i) {
        const Segment& s = segments_[i];
        for (int k = 1; k <= samples; ++k) {
            float u = static_cast<float>(k) / static_cast<float>(samples);
            glm::vec3 q = k == samples ? p[i + 1] : ((s.a * u + s.b) * u + s.c) * u + s.d;
            total += glm::length(q - previous);
            previous = q;
            sample_distance_.push_back(static_cast<float>(total));
            sample_param_.push_back(static_cast<float>(i) + u);
        }
    }
    length_ = static_cast<float>(total);
}

Spline::Location Spline::locate(float distance) const {
    distance = distance >= 0.0f ? std::min(distance, length_) : 0.0f;  // NaN counts as the start
    // The first entry is 0 and distance is not negative, so hi is at least 1 and lo cannot wrap.
    // At the full length the search runs off the end and the min brings hi back to the last
    // sample. With polyline segments of 3 and 4 units the table is 0, 3, 7; distance 5 gives f =
    // 0.5 and param = 1.5, so segment 1 at u = 0.5.
    auto it = std::upper_bound(sample_distance_.begin(), sample_distance_.end(), distance);
    std::size_t hi =
        std::min(static_cast<std::size_t>(it - sample_distance_.begin()), sample_distance_.size() - 1);
    std::size_t lo = hi - 1;
    float span = sample_distance_[hi] - sample_distance_[lo];
    float f = span > 0.0f ? std::clamp((distance - sample_distance_[lo]) / span, 0.0f, 1.0f) : 0.0f;
    float param = sample_param_[lo] + (sample_param_[hi] - sample_param_[lo]) * f;
    // At the very end param equals the segment count; the min keeps the last segment, and u
    // becomes 1.
    std::size_t segment = std::min(static_cast<std::size_t>(std::max(param, 0.0f)), segments_.size() - 1);
    return Location{segment, std::clamp(param - static_cast<float>(segment), 0.0f, 1.0f)};
}

glm::vec3 Spline::position_at(float distance) const {
    if (segments_.empty()) return single_point_;
    return position_of(locate(distance));
}

glm::vec3 Spline::tangent_at(float distance) const {
    if (segments_.empty()) return glm::vec3(0.0f);
    return tangent_of(locate(distance));
}

Spline::Sample Spline::sample_at(float distance) const {
    if (segments_.empty()) return Sample{single_point_, glm::vec3(0.0f)};
    const Location at = locate(distance);
    return Sample{position_of(at), tangent_of(at)};
}

glm::vec3 Spline::position_of(Location at) const {
    const Segment& s = segments_[at.segment];
    float u = at.u;
    if (u >= 1.0f) return s.end;
    return ((s.a * u + s.b) * u + s.c) * u + s.d;
}

glm::vec3 Spline::tangent_of(Location at) const {
    const Segment& s = segments_[at.segment];
    float u = at.u;
    glm::vec3 derivative = (3.0f * s.a * u + 2.0f * s.b) * u + s.c;
    float sq = glm::dot(derivative, derivative);
    // a + b + c is p(1) - p(0). Normalizing a zero derivative would divide by zero.
    if (sq < 1e-12f) derivative = s.a + s.b + s.c;  // a stationary point: use the segment's chord
    return glm::normalize(derivative);
}

}  // namespace eng
