#pragma once
/// Quaternion helpers. World axes: Y up, +Z forward, +X right (left-handed). A rotation's
/// forward is its image of +Z, its up the image of +Y, its right the image of +X. Angles are in
/// degrees.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace eng::mathf {

/// The rotation that changes nothing.
glm::quat identity_rotation();

/// The rotation by `degrees` about `axis` (normalised here). A positive angle about +Y turns +Z
/// towards +X; about +X turns +Z towards −Y; about +Z turns +X towards +Y. Identity when `axis` is
/// (nearly) zero.
glm::quat angle_axis(float degrees, glm::vec3 axis);

/// The rotation whose forward (+Z) points along `forward` and whose up lies in the plane of
/// `forward` and `up`, on `up`'s side; its right is `up` × `forward` (left-handed). Identity when
/// `forward` is (nearly) zero; the shortest rotation from +Z to `forward` when `up` is (nearly)
/// parallel to `forward`.
glm::quat look_rotation(glm::vec3 forward, glm::vec3 up = glm::vec3(0.0f, 1.0f, 0.0f));

/// The shortest rotation taking direction `from` onto direction `to`; a half turn about an axis
/// perpendicular to `from` when they are opposite; identity when either is (nearly) zero.
glm::quat from_to_rotation(glm::vec3 from, glm::vec3 to);

/// Spherical interpolation from `a` to `b` along the shortest arc, `t` clamped to [0, 1]; the
/// result is normalised.
glm::quat slerp(glm::quat a, glm::quat b, float t);
/// The same without clamping `t`.
glm::quat slerp_unclamped(glm::quat a, glm::quat b, float t);
/// Normalised linear interpolation along the shortest arc, `t` clamped to [0, 1]: cheaper than
/// `slerp`, same path, uneven speed.
glm::quat nlerp(glm::quat a, glm::quat b, float t);

/// Angle of the rotation that takes `a` to `b`, in degrees (0 … 180).
float angle(glm::quat a, glm::quat b);

/// `q` scaled to unit length; identity when `q` is (nearly) zero.
glm::quat normalize_or_identity(glm::quat q);

/// The rotation of Euler angles in degrees: roll `z` about Z first, then pitch `x` about X, then
/// yaw `y` about Y (q = yaw · pitch · roll).
glm::quat from_euler(glm::vec3 degrees);
/// Euler angles in degrees of `q` in the convention of `from_euler`, each in [0, 360). Pitch is
/// the one in [−90, 90] (stored as [0, 90] ∪ [270, 360)); at ±90 pitch the roll is reported as 0.
glm::vec3 to_euler(glm::quat q);

/// A rotation spread uniformly over all rotations, made from three independent numbers uniform in
/// [0, 1) (the caller's random generator supplies them).
glm::quat rotation_from_uniform(float u1, float u2, float u3);

}  // namespace eng::mathf
