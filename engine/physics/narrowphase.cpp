/*
 * Answers overlap, penetration and ray questions for two kinds of shape: round ones, a core
 * segment with a radius (a sphere when both ends coincide), and oriented boxes. The three
 * shape-level entry points pick a routine by the kinds involved. Round pairs reduce to the
 * distance between segments, round against box to the distance from a segment to a box in the
 * box's own frame, and two boxes to a separating-axis test. Distances stay squared until a real
 * length is needed. Callers must pass a unit ray direction and orthonormal box axes, since the
 * formulas rely on both.
 */
#include "engine/physics/narrowphase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace eng::physics {
namespace {

// Cutoff below which a squared length counts as zero, so 1e-12 means a length of 1e-6. The box
// routines also compare it with single direction components.
constexpr float tiny = 1e-12f;

// The transpose undoes the rotation only because the axes are orthonormal; a scaled matrix would
// give wrong coordinates.
glm::vec3 to_local(const WorldShape& box, const glm::vec3& p) { return glm::transpose(box.axes) * (p - box.center); }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Squared distance from a point to the box [-half, half].
float outside_sq(const glm::vec3& p, const glm::vec3& half) {
    // A coordinate within its range adds nothing. With half (1, 1, 1) the point (3, 0, 2) gives 4
    // + 0 + 1 = 5.
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float d = p[i] - std::clamp(p[i], -half[i], half[i]);
        sum += d * d;
    }
    return sum;
}

// Separating-axis test of two boxes. When they overlap and `normal` is given, it gets the axis of
// least overlap (from b towards a) and `depth` that overlap.
bool box_box(const WorldShape& a, const WorldShape& b, glm::vec3* normal, float* depth) {
    // Two nearly parallel edges have a cross product near zero, so both radii and the distance
    // shrink to rounding noise that could pass for a gap. This padding keeps the overlap from
    // going negative there, at the price of slightly overstated radii.
    constexpr float parallel_epsilon = 1e-6f;
    float r[3][3];
    float abs_r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Entry [i][j] is the component of b's axis j along a's axis i, so the tests below can
            // work in a's frame.
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            abs_r[i][j] = std::fabs(r[i][j]) + parallel_epsilon;
        }
    const glm::vec3 tw = b.center - a.center;
    const float t[3] = {glm::dot(tw, a.axes[0]), glm::dot(tw, a.axes[1]), glm::dot(tw, a.axes[2])};
    const glm::vec3& ea = a.half;
    const glm::vec3& eb = b.half;

    float best = std::numeric_limits<float>::max();
    glm::vec3 best_axis(0.0f);
    // `distance` is the signed projection of the centre offset; `length` the axis length in a's frame.
    auto consider = [&](float ra, float rb, float distance, const glm::vec3& axis_world, float length) {
        // Radii 1 and 1 at distance 1.5 overlap by 0.5. At distance 2 the overlap is 0, which
        // still counts as touching; only a negative value proves a gap.
        const float overlap = ra + rb - std::fabs(distance);
        if (overlap < 0.0f) return false;
        // The gap test above runs for short axes too, but one this short has no reliable direction
        // to divide by.
        if (normal && length > 1e-5f) {
            // Edge axes are not unit vectors, so their overlap is scaled by their length: 0.2 on
            // an axis of length 0.5 is a real 0.4. Dividing makes it comparable with the face
            // axes.
            const float scaled = overlap / length;
            // On a tie the axis tested first stays, which favours face axes over edge axes.
            if (scaled < best) {
                best = scaled;
                // The distance runs from a to b, so a positive one means the axis points at b and
                // must be flipped to push a away.
                best_axis = (distance > 0.0f ? -axis_world : axis_world) / length;
            }
        }
        return true;
    };

    // Fifteen axes are tried: three face normals of a, three of b, then nine edge pairs. The first
    // gap ends the test.
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * abs_r[i][0] + eb[1] * abs_r[i][1] + eb[2] * abs_r[i][2];
        if (!consider(ea[i], rb, t[i], a.axes[i], 1.0f)) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * abs_r[0][j] + ea[1] * abs_r[1][j] + ea[2] * abs_r[2][j];
        const float distance = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (!consider(ra, eb[j], distance, b.axes[j], 1.0f)) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // The axis is perpendicular to a's edge i and b's edge j, so those two extents drop
            // out and each radius needs only two terms.
            const float ra = ea[i1] * abs_r[i2][j] + ea[i2] * abs_r[i1][j];
            const float rb = eb[j1] * abs_r[i][j2] + eb[j2] * abs_r[i][j1];
            // This is the centre offset dotted with the cross product below, expanded in a's
            // frame. Its sign must match that axis, or the normal would point the wrong way.
            const float distance = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            const glm::vec3 axis = glm::cross(a.axes[i], b.axes[j]);
            if (!consider(ra, rb, distance, axis, glm::length(axis))) return false;
        }
    }
    // Depth is written whenever normal is given, so the two pointers must be passed together or
    // both left null.
    if (normal) {
        *normal = best_axis;
        *depth = best;
    }
    return true;
}

// Penetration of a round shape `a` into a box `b` whose core segment touches the box: the
// separating axis of least overlap among the box faces and the segment-cross-face directions.
void round_in_box(const WorldShape& a, const WorldShape& b, glm::vec3& normal, float& depth) {
    const glm::vec3 p0 = to_local(b, a.p0);
    const glm::vec3 p1 = to_local(b, a.p1);
    // A midpoint and half vector let the segment project onto an axis as the box does, as a centre
    // plus an extent.
    const glm::vec3 mid = 0.5f * (p0 + p1);
    const glm::vec3 half_segment = 0.5f * (p1 - p0);
    glm::vec3 axes[6] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    int count = 3;
    for (int i = 0; i < 3; ++i) {
        // A sphere has a zero half segment, so all three products vanish and only the face axes
        // remain. A capsule parallel to a box axis loses just that product.
        const glm::vec3 c = glm::cross(half_segment, axes[i]);
        const float length = glm::length(c);
        if (length > 1e-6f) axes[count++] = c / length;
    }
    float best = std::numeric_limits<float>::max();
    glm::vec3 best_axis(0.0f, 1.0f, 0.0f);
    for (int k = 0; k < count; ++k) {
        const glm::vec3& n = axes[k];
        const float separation = glm::dot(mid, n);
        const float box_extent = b.half.x * std::fabs(n.x) + b.half.y * std::fabs(n.y) + b.half.z * std::fabs(n.z);
        // For half extent 1, a sphere of radius 0.5 centred at x = 0.8 gives 1 + 0 + 0.5 - 0.8 =
        // 0.7. Moving it 0.7 along +X puts its centre at 1.5, where it just touches.
        const float overlap = box_extent + std::fabs(glm::dot(half_segment, n)) + a.radius - std::fabs(separation);
        if (overlap < best) {
            best = overlap;
            // The sign picks the side of the box centre the segment's midpoint lies on, which is
            // the shorter way out. A midpoint exactly at the centre takes the positive direction.
            best_axis = separation >= 0.0f ? n : -n;
        }
    }
    normal = b.axes * best_axis;
    depth = best;
}

bool round_round_penetration(const WorldShape& a, const WorldShape& b, glm::vec3& normal, float& depth) {
    glm::vec3 ca;
    glm::vec3 cb;
    const float d2 = segment_segment(a.p0, a.p1, b.p0, b.p1, ca, cb);
    const float reach = a.radius + b.radius;
    if (d2 > reach * reach) return false;
    const float d = std::sqrt(d2);
    // Below this distance the difference of the closest points is mostly rounding noise and gives
    // no usable normal.
    if (d > 1e-6f) {
        normal = (ca - cb) / d;
    } else {
        // Cores cross: leave across both segments, or along +X for two points.
        const glm::vec3 c = glm::cross(a.p1 - a.p0, b.p1 - b.p0);
        const float length = glm::length(c);
        if (length > 1e-6f) {
            normal = c / length;
        } else {
            // Parallel cores can part along a direction square to a's segment. The cross product
            // with +Y gives one, except for a segment along Y, where +X is already square to it.
            const glm::vec3 along = a.p1 - a.p0;
            const glm::vec3 side = glm::cross(along, glm::vec3(0.0f, 1.0f, 0.0f));
            const float side_length = glm::length(side);
            normal = side_length > 1e-6f ? side / side_length : glm::vec3(1.0f, 0.0f, 0.0f);
        }
    }
    // Radii 1 and 0.5 with cores 1.2 apart give a depth of 0.3. Exact touching gives 0 and returns
    // false, although shapes_overlap accepts it.
    depth = reach - d;
    return depth > 0.0f;
}

bool round_box_penetration(const WorldShape& a, const WorldShape& b, glm::vec3& normal, float& depth) {
    const glm::vec3 p0 = to_local(b, a.p0);
    const glm::vec3 p1 = to_local(b, a.p1);
    float t = 0.0f;
    const float d2 = segment_box(p0, p1, b.half, t);
    if (d2 > a.radius * a.radius) return false;
    // While the core lies outside the box, the line from the closest box point to it is the
    // normal. Once the core touches the box that line has no length, so round_in_box chooses an
    // axis instead.
    if (d2 > tiny) {
        const glm::vec3 p = p0 + (p1 - p0) * t;
        const glm::vec3 q = glm::clamp(p, -b.half, b.half);
        const float d = std::sqrt(d2);
        normal = b.axes * ((p - q) / d);
        depth = a.radius - d;
    } else {
        round_in_box(a, b, normal, depth);
    }
    return depth > 0.0f;
}

bool ray_sphere(const glm::vec3& center, float radius, const glm::vec3& origin, const glm::vec3& direction,
                float& t, glm::vec3& normal) {
    const glm::vec3 m = origin - center;
    const float b = glm::dot(m, direction);
    const float c = glm::dot(m, m) - radius * radius;
    // The first test rejects an origin inside or on the sphere, the second a sphere behind the
    // ray.
    if (c <= 0.0f || b > 0.0f) return false;
    // A unit direction makes the quadratic's leading factor 1. From 5 units away, aimed at the
    // centre of a sphere of radius 1, b is -5, c is 24 and disc is 1, so t is 4.
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    // A zero radius leaves no surface direction, so the normal faces back along the ray.
    normal = radius > 0.0f ? (origin + direction * t - center) / radius : -direction;
    return true;
}

bool ray_round(const WorldShape& s, const glm::vec3& origin, const glm::vec3& direction, float& best,
               glm::vec3& normal) {
    const glm::vec3 axis = s.p1 - s.p0;
    const float length_sq = glm::dot(axis, axis);
    {
        // The whole capsule is checked before its parts. An origin in the middle of the cylinder
        // is outside both cap spheres, and a ray from there would otherwise report a cap from
        // within.
        const float u = length_sq > tiny ? clamp01(glm::dot(origin - s.p0, axis) / length_sq) : 0.0f;
        const glm::vec3 nearest = s.p0 + axis * u;
        if (glm::dot(origin - nearest, origin - nearest) <= s.radius * s.radius) return false;
    }
    bool hit = false;
    auto cap = [&](const glm::vec3& center) {
        float t = 0.0f;
        glm::vec3 n;
        // best is both limit and result, so a part replaces the hit only when it is nearer. The
        // order of the parts therefore does not matter.
        if (ray_sphere(center, s.radius, origin, direction, t, n) && t < best) {
            best = t;
            normal = n;
            hit = true;
        }
    };
    cap(s.p0);
    if (length_sq > tiny) {
        cap(s.p1);
        // The lateral surface of the cylinder between the caps.
        const float length = std::sqrt(length_sq);
        const glm::vec3 u = axis / length;
        const glm::vec3 m = origin - s.p0;
        // Removing the parts along the axis turns the cylinder into a circle in the plane square
        // to it, solved like the sphere but with a leading factor that need not be 1.
        const glm::vec3 d_perp = direction - u * glm::dot(direction, u);
        const glm::vec3 m_perp = m - u * glm::dot(m, u);
        const float qa = glm::dot(d_perp, d_perp);
        const float qb = glm::dot(m_perp, d_perp);
        const float qc = glm::dot(m_perp, m_perp) - s.radius * s.radius;
        const float disc = qb * qb - qa * qc;
        // A ray parallel to the axis has no sideways motion and can enter only through a cap.
        if (qa > tiny && disc >= 0.0f) {
            const float tc = (-qb - std::sqrt(disc)) / qa;
            const float along = glm::dot(m + direction * tc, u);
            // The quadratic describes an endless cylinder, so hits beyond either end of the
            // segment are dropped and left to the caps.
            if (tc >= 0.0f && along >= 0.0f && along <= length && tc < best) {
                const glm::vec3 radial = m_perp + d_perp * tc;
                const float radial_length = glm::length(radial);
                best = tc;
                normal = radial_length > 0.0f ? radial / radial_length : -direction;
                hit = true;
            }
        }
    }
    return hit;
}

bool ray_box(const WorldShape& s, const glm::vec3& origin, const glm::vec3& direction, float& best,
             glm::vec3& normal) {
    const glm::mat3 to_box = glm::transpose(s.axes);
    const glm::vec3 o = to_box * (origin - s.center);
    const glm::vec3 d = to_box * direction;
    // The ray is inside the box while it is between all three pairs of faces: after the latest
    // entry and before the earliest exit.
    float t_min = -std::numeric_limits<float>::max();
    float t_max = std::numeric_limits<float>::max();
    int entry_axis = -1;
    float entry_sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to a pair of faces never crosses them, so it misses unless it already
        // runs between them.
        if (std::fabs(d[i]) < tiny) {
            if (o[i] < -s.half[i] || o[i] > s.half[i]) return false;
            continue;
        }
        float t1 = (-s.half[i] - o[i]) / d[i];
        float t2 = (s.half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > t_min) {
            t_min = t1;
            entry_axis = i;
            // The face entered looks against the ray. With half extent 1, a ray from x = -3 along
            // +X enters at 2, leaves at 4 and gets the normal -X.
            entry_sign = d[i] > 0.0f ? -1.0f : 1.0f;
        }
        t_max = std::min(t_max, t2);
        if (t_min > t_max) return false;
    }
    // An entry at or before zero means the origin is in the box, on its surface or already past
    // it, and none of these counts as a hit.
    if (entry_axis < 0 || t_min <= 0.0f || t_min >= best) return false;
    best = t_min;
    normal = s.axes[entry_axis] * entry_sign;
    return true;
}

}  // namespace

float segment_segment(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2,
                      glm::vec3& c1, glm::vec3& c2) {
    const glm::vec3 d1 = q1 - p1;
    const glm::vec3 d2 = q2 - p2;
    const glm::vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= tiny && e <= tiny) {
        // Both are points.
    } else if (a <= tiny) {
        t = clamp01(f / e);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= tiny) {
            s = clamp01(-c / a);
        } else {
            const float b = glm::dot(d1, d2);
            const float denominator = a * e - b * b;
            // Closest point of the two endless lines, clamped to the first segment. Parallel lines
            // have no single answer, so s starts at 0 and t follows from it.
            s = denominator > 0.0f ? clamp01((b * f - c * e) / denominator) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t moves the second point, so s must be worked out again for that end. For
            // (0,0,0)-(4,0,0) against (6,1,0)-(6,3,0), s is 1 and t is -0.5; t becomes 0, s stays
            // 1 and the squared distance is 5.
            if (t < 0.0f) {
                t = 0.0f;
                s = clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = clamp01((b - c) / a);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
    const glm::vec3 gap = c1 - c2;
    return glm::dot(gap, gap);
}

float segment_box(const glm::vec3& a, const glm::vec3& b, const glm::vec3& half, float& closest) {
    // The squared distance along the segment is convex and quadratic between the parameters where
    // the segment crosses a face plane; minimise each piece exactly.
    const glm::vec3 d = b - a;
    // Room for both ends plus at most two face crossings on each of three axes.
    float ts[8];
    int n = 0;
    ts[n++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) <= tiny) continue;
        for (const float bound : {-half[i], half[i]}) {
            const float t = (bound - a[i]) / d[i];
            if (t > 0.0f && t < 1.0f) ts[n++] = t;
        }
    }
    ts[n++] = 1.0f;
    for (int k = 1; k < n; ++k)  // insertion sort: at most eight values
        for (int m = k; m > 0 && ts[m - 1] > ts[m]; --m) std::swap(ts[m - 1], ts[m]);

    float best = std::numeric_limits<float>::max();
    closest = 0.0f;
    for (int k = 0; k + 1 < n; ++k) {
        const float t0 = ts[k];
        const float t1 = ts[k + 1];
        // No face plane is crossed within a piece, so its midpoint tells for the whole piece which
        // axes are outside the box.
        const float mid = 0.5f * (t0 + t1);
        float qa = 0.0f;
        float qb = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float x = a[i] + d[i] * mid;
            float offset;
            if (x < -half[i]) offset = a[i] + half[i];
            else if (x > half[i]) offset = a[i] - half[i];
            else continue;
            qa += d[i] * d[i];
            qb += offset * d[i];
        }
        // The piece's squared distance is lowest at -qb / qa, held within the piece. When qa
        // vanishes the distance is constant there, so the start serves as well.
        const float t = qa > tiny ? std::clamp(-qb / qa, t0, t1) : t0;
        const float value = outside_sq(a + d * t, half);
        // Strict comparison keeps the earliest of equally close points. With half extent 1, the
        // segment (-3,2,0)-(3,2,0) runs level above the box from t = 1/3 to 2/3, and 1/3 is
        // returned with squared distance 1.
        if (value < best) {
            best = value;
            closest = t;
        }
    }
    return best;
}

bool shapes_overlap(const WorldShape& a, const WorldShape& b) {
    if (a.kind == ShapeKind::round && b.kind == ShapeKind::round) {
        const float reach = a.radius + b.radius;
        // Two spheres need only the distance of their centres, so the segment solver is skipped.
        if (a.p0 == a.p1 && b.p0 == b.p1) {
            const glm::vec3 gap = a.p0 - b.p0;
            return glm::dot(gap, gap) <= reach * reach;
        }
        glm::vec3 ca;
        glm::vec3 cb;
        return segment_segment(a.p0, a.p1, b.p0, b.p1, ca, cb) <= reach * reach;
    }
    if (a.kind == ShapeKind::box && b.kind == ShapeKind::box) return box_box(a, b, nullptr, nullptr);
    // Overlap is symmetric, so a mixed pair can be reordered without adjusting the result.
    const WorldShape& round = a.kind == ShapeKind::round ? a : b;
    const WorldShape& box = a.kind == ShapeKind::round ? b : a;
    if (round.p0 == round.p1) return outside_sq(to_local(box, round.p0), box.half) <= round.radius * round.radius;
    float t = 0.0f;
    return segment_box(to_local(box, round.p0), to_local(box, round.p1), box.half, t) <= round.radius * round.radius;
}

bool shapes_penetration(const WorldShape& a, const WorldShape& b, glm::vec3& normal, float& depth) {
    if (a.kind == ShapeKind::round && b.kind == ShapeKind::round) return round_round_penetration(a, b, normal, depth);
    if (a.kind == ShapeKind::box && b.kind == ShapeKind::box) {
        if (!box_box(a, b, &normal, &depth)) return false;
        return depth > 0.0f && glm::dot(normal, normal) > 0.0f;
    }
    if (a.kind == ShapeKind::round) return round_box_penetration(a, b, normal, depth);
    // The helper wants the round shape first, so its normal points from a towards b here and is
    // flipped to push a out. On false the outputs may already have been written.
    if (!round_box_penetration(b, a, normal, depth)) return false;
    normal = -normal;
    return true;
}

bool ray_shape(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction, float max_distance,
               float& distance, glm::vec3& normal) {
    // The helpers accept only hits strictly nearer than best, so starting one float step higher
    // lets a hit at exactly max_distance count.
    float best = std::nextafter(max_distance, std::numeric_limits<float>::max());
    const bool hit = shape.kind == ShapeKind::round ? ray_round(shape, origin, direction, best, normal)
                                                    : ray_box(shape, origin, direction, best, normal);
    if (!hit || best > max_distance) return false;
    distance = best;
    return true;
}

}  // namespace eng::physics
