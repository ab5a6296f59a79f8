#pragma once
/// Template instantiation: a copy of a scene object and its subtree (a template original or a
/// live object). Authored fields are copied; references into the copied subtree point into the
/// copy, others are shared. The copy's root is named "<name>(Clone)"; a copy of an inactive
/// original starts inactive. Creation and enable hooks of the copy run before this returns;
/// first-frame hooks follow in the next frame.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace eng {

/// At the original's own local pose, under `parent` (nullptr: the scene root).
SceneObject& instantiate(const SceneObject& original, Transform* parent = nullptr);
/// At a world position and rotation, under `parent`.
SceneObject& instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                         Transform* parent = nullptr);

/// Copies the component's object; returns the matching component of the copy.
template <class T>
T& instantiate(const T& component, Transform* parent = nullptr) {
    SceneObject& copy = instantiate(component.scene_object(), parent);
    return *dynamic_cast<T*>(detail_matching_component(component, copy));
}
template <class T>
T& instantiate(const T& component, const glm::vec3& position, const glm::quat& rotation,
               Transform* parent = nullptr) {
    SceneObject& copy = instantiate(component.scene_object(), position, rotation, parent);
    return *dynamic_cast<T*>(detail_matching_component(component, copy));
}

/// The component of `copy` at the same place as `original` on its object.
Component* detail_matching_component(const Component& original, SceneObject& copy);

}  // namespace eng
