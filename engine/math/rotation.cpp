/*
 * Builds, blends and takes apart rotations held as GLM quaternions, whose constructor here takes w
 * first. Nothing is shared between calls. Degenerate input falls back to the identity, or in
 * `look_rotation` to `from_to_rotation`, instead of dividing by zero. Most computed results pass
 * through `normalize_or_identity`, so rounding doesn't build up in chained calls. `from_euler` and
 * `to_euler` must keep the same yaw · pitch · roll order to stay inverses.
 */
#include "engine/math/rotation.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "engine/math/mathf.h"

namespace eng::mathf {
namespace {

constexpr float kTwoPi = 6.283185307179586f;

float wrap_degrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // A tiny negative such as −1e-9 rounds to exactly 360 after the addition above, which would
    // break the [0, 360) range.
    if (d >= 360.0f) d = 0.0f;
    return d;
}

// Rotation taking b's sign so that a and b lie in the same hemisphere: the shorter of the two arcs.
glm::quat same_hemisphere(glm::quat a, glm::quat b) {
    // `q` and `-q` are the same rotation, so flipping the sign changes the path taken but not the
    // end point.
    return glm::dot(a, b) < 0.0f ? -b : b;
}

}  // namespace

glm::quat identity_rotation() {
    return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

glm::quat angle_axis(float degrees, glm::vec3 axis) {
    glm::vec3 n = normalize_or_zero(axis);
    if (n == glm::vec3(0.0f)) return identity_rotation();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return glm::quat(std::cos(half), n.x * s, n.y * s, n.z * s);
}

glm::quat look_rotation(glm::vec3 forward, glm::vec3 up) {
    glm::vec3 f = normalize_or_zero(forward);
    if (f == glm::vec3(0.0f)) return identity_rotation();
    glm::vec3 right = normalize_or_zero(glm::cross(normalize_or_zero(up), f));
    if (right == glm::vec3(0.0f)) return from_to_rotation(glm::vec3(0.0f, 0.0f, 1.0f), f);
    // Already unit length, since `f` and `right` are perpendicular unit vectors; `quat_cast` needs
    // such orthonormal columns.
    glm::vec3 true_up = glm::cross(f, right);
    return normalize_or_identity(glm::quat_cast(glm::mat3(right, true_up, f)));
}

glm::quat from_to_rotation(glm::vec3 from, glm::vec3 to) {
    glm::vec3 a = normalize_or_zero(from);
    glm::vec3 b = normalize_or_zero(to);
    if (a == glm::vec3(0.0f) || b == glm::vec3(0.0f)) return identity_rotation();
    float d = glm::dot(a, b);
    if (d >= 1.0f - 1e-7f) return identity_rotation();
    if (d <= -1.0f + 1e-6f) {
        // Opposite: half turn about the axis perpendicular to `a` closest to world up, so that a
        // horizontal reversal keeps up pointing up.
        const glm::vec3 world_up(0.0f, 1.0f, 0.0f);
        glm::vec3 axis = normalize_or_zero(world_up - glm::dot(world_up, a) * a);
        // `a` is vertical here, so the projection vanished; crossing with X then gives an axis
        // along Z.
        if (axis == glm::vec3(0.0f)) axis = normalize_or_zero(glm::cross(a, glm::vec3(1.0f, 0.0f, 0.0f)));
        return glm::quat(0.0f, axis.x, axis.y, axis.z);
    }
    glm::vec3 c = glm::cross(a, b);
    // (1 + cos θ, sin θ · axis) is the half-angle quaternion scaled by 2 cos(θ/2), so normalising
    // replaces any trigonometry. It shrinks to zero at 180 degrees, hence the branch above.
    return normalize_or_identity(glm::quat(1.0f + d, c.x, c.y, c.z));
}

glm::quat slerp(glm::quat a, glm::quat b, float t) {
    return slerp_unclamped(a, b, clamp01(t));
}

glm::quat slerp_unclamped(glm::quat a, glm::quat b, float t) {
    b = same_hemisphere(a, b);
    float cos_theta = std::min(glm::dot(a, b), 1.0f);
    // sin(theta) nears 0 here and the division below would blow up; over so small an arc a
    // straight blend is as good.
    if (cos_theta > 1.0f - 1e-6f) return normalize_or_identity(a * (1.0f - t) + b * t);
    float theta = std::acos(cos_theta);
    float inv_sin = 1.0f / std::sin(theta);
    return normalize_or_identity(a * (std::sin((1.0f - t) * theta) * inv_sin) +
                                 b * (std::sin(t * theta) * inv_sin));
}

glm::quat nlerp(glm::quat a, glm::quat b, float t) {
    t = clamp01(t);
    b = same_hemisphere(a, b);
    return normalize_or_identity(a * (1.0f - t) + b * t);
}

float angle(glm::quat a, glm::quat b) {
    // The dot product is the cosine of half the angle: 0.7071 gives 45, doubled to 90 degrees.
    // `fabs` makes `q` and `-q` count as equal.
    float d = std::fabs(glm::dot(normalize_or_identity(a), normalize_or_identity(b)));
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
}

glm::quat normalize_or_identity(glm::quat q) {
    float sq = glm::dot(q, q);
    // Written as a negated >= so that NaN also ends up as the identity.
    if (!(sq >= kTinySquaredLength)) return identity_rotation();
    return q * (1.0f / std::sqrt(sq));
}

glm::quat from_euler(glm::vec3 degrees) {
    return angle_axis(degrees.y, glm::vec3(0.0f, 1.0f, 0.0f)) *
           angle_axis(degrees.x, glm::vec3(1.0f, 0.0f, 0.0f)) *
           angle_axis(degrees.z, glm::vec3(0.0f, 0.0f, 1.0f));
}

glm::vec3 to_euler(glm::quat q) {
    // With R = Ry(yaw) Rx(pitch) Rz(roll): R[1][2] = −sin(pitch), R[0][2] / R[2][2] give the yaw,
    // R[1][0] / R[1][1] the roll (row, column). GLM matrices index [column][row].
    glm::mat3 m = glm::mat3_cast(normalize_or_identity(q));
    float sin_pitch = std::clamp(-m[2][1], -1.0f, 1.0f);
    float pitch = std::asin(sin_pitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    if (std::fabs(sin_pitch) < 0.9999995f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near ±90 pitch, yaw and roll turn about the same axis, so the whole turn is reported as
        // yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
    }
    return glm::vec3(wrap_degrees(pitch * kRadToDeg), wrap_degrees(yaw * kRadToDeg),
                     wrap_degrees(roll * kRadToDeg));
}

glm::quat rotation_from_uniform(float u1, float u2, float u3) {
    u1 = clamp01(u1);
    float s1 = std::sqrt(1.0f - u1);
    float s2 = std::sqrt(u1);
    float t1 = kTwoPi * u2;
    float t2 = kTwoPi * u3;
    // Unit length without normalising, because s1² + s2² = (1 − u1) + u1 = 1.
    return glm::quat(s2 * std::cos(t2), s1 * std::sin(t1), s1 * std::cos(t1), s2 * std::sin(t2));
}

}  // namespace eng::mathf
