/*
 * Converts between Euler angles and quaternions, and keeps a tree of transforms whose world
 * matrix, rotation and scale are cached. Setters store local values and mark the subtree dirty;
 * getters rebuild the cache on demand, bringing the parents up to date first. World-space setters
 * convert their input through the parent and end in the local ones. The scheme rests on one rule:
 * below a dirty transform everything is dirty too.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/scene_object.h"

namespace eng {

namespace rotation {

glm::quat from_euler_degrees(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // Quaternion products apply from right to left: the turn about Z comes first, then X, then Y.
    // `to_euler_degrees` depends on this order.
    return qy * qx * qz;
}

glm::vec3 to_euler_degrees(const glm::quat& q) {
    // Inverse of from_euler_degrees (Y * X * Z).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float x, y, z;
    // glm indexes by column first. For Y * X * Z this element is minus the sine of the X angle.
    const float sx = -m[2][1];  // row 1, column 2
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Within about a quarter of a degree of straight up or down, the Y and Z turns share an
        // axis and cannot be told apart. Z is set to 0 and Y takes the whole turn.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Brings negative angles into the 0 to 360 range: -30 becomes 330.
        deg[i] = std::fmod(deg[i], 360.0f);
        if (deg[i] < 0) deg[i] += 360.0f;
    }
    return deg;
}

glm::quat look(const glm::vec3& forward, const glm::vec3& up) {
    // A forward vector shorter than about 1e-6 has no usable direction, so the result is the
    // identity rotation.
    if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 u = up;
    // An up vector that is zero or parallel to forward spans no plane with it. Looking along (0,
    // 1, 0) with the same up switches to Z as up, since f.y is not below 0.9.
    if (glm::length(glm::cross(u, f)) < 1e-6f)
        u = std::fabs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    return glm::quatLookAtLH(f, u);
}

}  // namespace rotation

void Transform::invalidate() {
    // The descendants of a dirty transform are already dirty, so the walk can stop here. Several
    // changes with no read between them therefore raise `changes_` only once.
    if (dirty_) return;
    dirty_ = true;
    ++changes_;
    for (Transform* c : children_)
        c->invalidate();
}

void Transform::update_world() const {
    if (!dirty_) return;
    // Applied to a point, this scales first, then rotates, then translates.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), local_position_) * glm::mat4_cast(local_rotation_) *
                      glm::scale(glm::mat4(1.0f), local_scale_);
    if (parent_) {
        parent_->update_world();
        world_ = parent_->world_ * local;
        // Rotation is accumulated apart from the matrix, which mixes it with scale.
        world_rotation_ = glm::normalize(parent_->world_rotation_ * local_rotation_);
        // Multiplied axis by axis, ignoring any rotation between the two: a parent scale of 2 and
        // a local scale of 3 give 6.
        world_scale_ = parent_->world_scale_ * local_scale_;
    } else {
        world_ = local;
        world_rotation_ = glm::normalize(local_rotation_);
        world_scale_ = local_scale_;
    }
    dirty_ = false;
}

void Transform::set_local_position(const glm::vec3& p) {
    local_position_ = p;
    ++local_changes_;
    invalidate();
}
void Transform::set_local_rotation(const glm::quat& r) {
    local_rotation_ = glm::normalize(r);
    ++local_changes_;
    invalidate();
}
void Transform::set_local_scale(const glm::vec3& s) {
    local_scale_ = s;
    ++local_changes_;
    invalidate();
}
void Transform::set_local_euler_angles(const glm::vec3& degrees) {
    set_local_rotation(rotation::from_euler_degrees(degrees));
}

glm::vec3 Transform::position() const {
    update_world();
    return glm::vec3(world_[3]);
}
glm::quat Transform::rotation() const {
    update_world();
    return world_rotation_;
}
glm::vec3 Transform::lossy_scale() const {
    update_world();
    return world_scale_;
}
const glm::mat4& Transform::local_to_world() const {
    update_world();
    return world_;
}
glm::mat4 Transform::world_to_local() const {
    // The inverse is computed on every call, not cached; keep the result when converting many
    // points.
    return glm::inverse(local_to_world());
}

void Transform::set_position(const glm::vec3& p) {
    if (parent_) {
        set_local_position(glm::vec3(parent_->world_to_local() * glm::vec4(p, 1.0f)));
    } else {
        set_local_position(p);
    }
}

void Transform::set_rotation(const glm::quat& r) {
    if (parent_) {
        // World rotation is parent * local, so the parent's inverse goes on the left.
        set_local_rotation(glm::inverse(parent_->rotation()) * r);
    } else {
        set_local_rotation(r);
    }
}

void Transform::set_position_and_rotation(const glm::vec3& p, const glm::quat& r) {
    // Both steps read only the parent's world values, so neither disturbs the other.
    set_position(p);
    set_rotation(r);
}

glm::vec3 Transform::euler_angles() const {
    return rotation::to_euler_degrees(rotation());
}
void Transform::set_euler_angles(const glm::vec3& degrees) {
    set_rotation(rotation::from_euler_degrees(degrees));
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

void Transform::set_forward(const glm::vec3& direction) {
    // A near-zero direction leaves the rotation as it is.
    if (glm::dot(direction, direction) < 1e-12f) return;
    set_rotation(rotation::look(direction, {0, 1, 0}));
}

void Transform::set_up(const glm::vec3& direction) {
    if (glm::dot(direction, direction) < 1e-12f) return;
    // Takes the shortest turn from world up to the direction, starting from no rotation, so the
    // previous heading is not kept.
    set_rotation(glm::rotation(glm::vec3(0, 1, 0), glm::normalize(direction)));
}

void Transform::look_at(const glm::vec3& target, const glm::vec3& world_up) {
    const glm::vec3 d = target - position();
    if (glm::dot(d, d) < 1e-12f) return;
    set_rotation(rotation::look(d, world_up));
}

glm::vec3 Transform::transform_point(const glm::vec3& local) const {
    // A fourth component of 1 lets the translation apply; `transform_vector` passes 0 to leave it
    // out but keep the scale.
    return glm::vec3(local_to_world() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::inverse_transform_point(const glm::vec3& world) const {
    return glm::vec3(world_to_local() * glm::vec4(world, 1.0f));
}
glm::vec3 Transform::transform_direction(const glm::vec3& local) const {
    // Uses rotation alone, so the vector's length is unchanged whatever the scale.
    return rotation() * local;
}
glm::vec3 Transform::inverse_transform_direction(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}
glm::vec3 Transform::transform_vector(const glm::vec3& local) const {
    return glm::vec3(local_to_world() * glm::vec4(local, 0.0f));
}

bool Transform::is_child_of(const Transform& ancestor) const {
    // The search starts at the transform itself, so each counts as its own child; `set_parent`
    // relies on this to refuse parenting to itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::set_parent(Transform* parent, bool keep_world) {
    if (parent == parent_) return;
    if (parent && parent->is_child_of(*this)) return;  // would make a cycle
    // World values have to be read before the links change, as later reads would go through the
    // new parent.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossy_scale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keep_world) {
        if (parent_) {
            // The local fields are written directly, so the counter and the dirty marking are
            // handled once, below, for the three together.
            local_position_ = glm::vec3(parent_->world_to_local() * glm::vec4(wp, 1.0f));
            local_rotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
            const glm::vec3 ps = parent_->lossy_scale();
            // Undoes the product in `update_world`: world scale 6 under parent scale 2 gives 3. An
            // axis where the parent's scale is 0 gets 0 in place of a division by zero.
            local_scale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0,
                                     ps.z != 0 ? ws.z / ps.z : 0);
        } else {
            local_position_ = wp;
            local_rotation_ = wr;
            local_scale_ = ws;
        }
    }
    ++local_changes_;
    // `invalidate` returns at once on a dirty transform, so the flag must be clear for the change
    // to reach the children.
    dirty_ = false;
    invalidate();
    // Comes last because the owner follows the new parent link to update its scene and active
    // state.
    owner_->on_parent_changed();
}

Transform* Transform::find_child(std::string_view name) const {
    // Looks at direct children only; with duplicate names the first in sibling order wins.
    for (Transform* c : children_)
        if (c->owner_->name() == name) return c;
    return nullptr;
}

std::size_t Transform::sibling_index() const {
    // Roots have no sibling list here, so they all report 0.
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<std::size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::set_as_first_sibling() {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Only the order in the parent's list changes. World values do not depend on it, so nothing is
    // marked dirty.
    s.erase(std::find(s.begin(), s.end(), this));
    s.insert(s.begin(), this);
}

void Transform::set_as_last_sibling() {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    s.push_back(this);
}

Transform& Transform::root() {
    // A transform without a parent is its own root.
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

}  // namespace eng
