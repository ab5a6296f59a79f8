#pragma once
/// The pose of a scene object in its parent's space, and the hierarchy. World values are derived
/// from the parent chain and cached; writing any local value invalidates the subtree.
/// Axes: Y up, +Z forward, +X right; rotations are left-handed.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

class SceneObject;

class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& scene_object() const { return *owner_; }

    // Local pose.
    const glm::vec3& local_position() const { return local_position_; }
    const glm::quat& local_rotation() const { return local_rotation_; }
    const glm::vec3& local_scale() const { return local_scale_; }
    void set_local_position(const glm::vec3& p);
    void set_local_rotation(const glm::quat& r);
    void set_local_scale(const glm::vec3& s);
    /// Local rotation as Euler angles in degrees (yaw about Y, pitch about X, roll about Z).
    void set_local_euler_angles(const glm::vec3& degrees);

    // World pose.
    glm::vec3 position() const;
    glm::quat rotation() const;
    /// Product of the scales along the chain (ignores skew from rotated non-uniform parents).
    glm::vec3 lossy_scale() const;
    void set_position(const glm::vec3& p);
    void set_rotation(const glm::quat& r);
    glm::vec3 euler_angles() const;
    void set_euler_angles(const glm::vec3& degrees);
    void set_position_and_rotation(const glm::vec3& p, const glm::quat& r);
    const glm::mat4& local_to_world() const;
    glm::mat4 world_to_local() const;

    /// Grows whenever the world pose may have changed (this transform's or an ancestor's local pose
    /// was written, or the parent changed) since the world pose was last read. Compare two values
    /// taken right after reading the world pose to tell whether it is worth reading again.
    std::uint32_t change_count() const { return changes_; }
    /// Grows whenever this transform's local pose or its parent is written, whether or not the world
    /// pose was read meanwhile.
    std::uint32_t local_change_count() const { return local_changes_; }

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    /// Turns the object so that +Z points along `direction` (ignored when it is zero).
    void set_forward(const glm::vec3& direction);
    /// Turns the object so that +Y points along `direction` (ignored when it is zero).
    void set_up(const glm::vec3& direction);
    /// Turns +Z towards `target`, keeping +Y as close to `world_up` as possible.
    void look_at(const glm::vec3& target, const glm::vec3& world_up = {0, 1, 0});

    glm::vec3 transform_point(const glm::vec3& local) const;
    glm::vec3 inverse_transform_point(const glm::vec3& world) const;
    glm::vec3 transform_direction(const glm::vec3& local) const;
    glm::vec3 inverse_transform_direction(const glm::vec3& world) const;
    /// Local vector (scaled, rotated) to world, without translation.
    glm::vec3 transform_vector(const glm::vec3& local) const;

    // Hierarchy.
    Transform* parent() const { return parent_; }
    /// Re-parents (nullptr: to the scene root). With `keep_world` the world pose is kept and the
    /// local pose recomputed; otherwise the local pose is kept. Refuses cycles.
    void set_parent(Transform* parent, bool keep_world = true);
    std::size_t child_count() const { return children_.size(); }
    Transform& child(std::size_t index) const { return *children_[index]; }
    const std::vector<Transform*>& children() const { return children_; }
    /// First direct child with that name, or nullptr.
    Transform* find_child(std::string_view name) const;
    std::size_t sibling_index() const;
    void set_as_first_sibling();
    void set_as_last_sibling();
    Transform& root();
    bool is_child_of(const Transform& ancestor) const;

  private:
    friend class SceneObject;
    friend class World;
    void invalidate();
    void update_world() const;

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 local_position_{0.0f};
    glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat world_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 world_scale_{1.0f};
    mutable bool dirty_ = true;
    std::uint32_t changes_ = 0;
    std::uint32_t local_changes_ = 0;
};

namespace rotation {
/// Quaternion from Euler angles in degrees (applied roll about Z, then pitch about X, then yaw about Y).
glm::quat from_euler_degrees(const glm::vec3& degrees);
/// Euler angles in degrees in [0, 360) of a rotation.
glm::vec3 to_euler_degrees(const glm::quat& q);
/// Rotation whose +Z is `forward` and whose +Y is as close to `up` as possible (left-handed).
glm::quat look(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
}  // namespace rotation

}  // namespace eng
