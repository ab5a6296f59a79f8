#pragma once
/// The shared part of the components that give the navigation mesh its boxes: a box (center
/// offset, size) in its object's space, placed into the world's navigation geometry while the
/// component is enabled on an active object.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/nav/nav_geometry.h"

namespace eng::nav {

class NavigationSystem;

/// A box of navigation geometry carried by a scene object. The box is given in the object's space
/// (offset `center`, full `size`), so the object's world position, rotation and scale place it.
///
/// Enabling the component (or activating its object) adds the box to the geometry of the world's
/// `NavigationSystem`; disabling, deactivating or destroying removes it. A box whose object moves,
/// or whose center or size is set, is placed anew at the next frame. Each change rebuilds, at the
/// next frame, only the mesh tiles it touches. A size that is not positive on X and Z, or negative
/// on Y, is refused with an error naming the object: the component then adds nothing.
class NavBoxComponent : public Component {
  public:
    /// Offset of the box center from the object's origin, in object space.
    const glm::vec3& center() const { return center_; }
    void set_center(const glm::vec3& center);
    /// Full size of the box in object space.
    const glm::vec3& size() const { return size_; }
    void set_size(const glm::vec3& size);
    /// What the box contributes: ground or an obstacle.
    NavBoxKind kind() const { return kind_; }
    /// The id of the box in the geometry while it is placed; the default id otherwise.
    BoxId box_id() const { return id_; }
    /// The box in world space from the object's current transform.
    NavBox world_box() const;

    void on_enable() override;
    void on_disable() override;

  protected:
    explicit NavBoxComponent(NavBoxKind kind) : kind_(kind) {}

    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};

  private:
    friend class NavigationSystem;
    /// Places the box anew when its transform or its values changed since it was last placed.
    void refresh(NavGeometry& geometry);
    /// Takes the box out of `geometry`.
    void withdraw(NavGeometry& geometry);
    bool size_valid() const;
    const char* label() const;

    NavBoxKind kind_;
    BoxId id_;
    glm::mat4 placed_{0.0f};  // the transform the box was last placed with
    bool changed_ = true;     // center or size set since the box was last placed
    bool refused_ = false;    // the current size was reported as invalid
};

}  // namespace eng::nav
