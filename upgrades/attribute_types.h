#pragma once
/// The concrete attribute types: each fixes the element type of `ListAttribute<T>` and adds no
/// behaviour. The empty value (nothing configured) is T's zero: false, 0, zero vectors and
/// colours, the empty text, no reference, a pack without a list.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/scene_object.h"
#include "resources/resource_pack.h"
#include "upgrades/list_attribute.h"

namespace Tarnwick::Upgrades {

class BoolAttribute : public ListAttribute<bool> {};
/// Colours as r, g, b, a.
class ColorAttribute : public ListAttribute<glm::vec4> {};
class FloatAttribute : public ListAttribute<float> {};
class IntAttribute : public ListAttribute<int> {};
class LongAttribute : public ListAttribute<std::int64_t> {};
class Vector3Attribute : public ListAttribute<glm::vec3> {};
/// Templates to place (scene-object references).
class TemplateAttribute : public ListAttribute<eng::Ref<eng::SceneObject>> {};
class StringAttribute : public ListAttribute<std::string> {
public:
    /// Marks the strings as scene names for authoring; nothing reads it at run time.
    bool isSceneAttribute = false;
    bool IsSceneAttribute() const { return isSceneAttribute; }
};
class UpgradeAttribute : public ListAttribute<eng::Ref<Upgrade>> {};
/// A table of float tables.
class FloatAttributes : public ListAttribute<eng::Ref<FloatAttribute>> {};
/// Resource packs per level (capacities, conversion inputs and outputs).
class ResourcePackAttribute : public ListAttribute<ForgewellFramework::ResourcePack> {};

}  // namespace Tarnwick::Upgrades
