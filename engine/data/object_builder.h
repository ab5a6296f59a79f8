#pragma once
/// Builds scene objects from the <object> JSON of scenes and templates in two passes: first the
/// structure (objects, components, local ids), then the fields, so that references may point
/// forward. Internal to the data layer.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/load_context.h"

namespace eng {

class World;
class Transform;
class SceneObject;
class Component;

class ObjectBuilder {
public:
    ObjectBuilder(World& world, LoadContext& ctx, bool templates) : world_(world), ctx_(ctx), templates_(templates) {}

    /// Pass 1: the object, its components and children. `path` is the JSON path of `json`.
    SceneObject& build(const nlohmann::ordered_json& json, Transform* parent, const std::string& path);
    /// Pass 2: every component's fields.
    void read_fields();
    /// Deletes everything built (no hook has run).
    void discard_all();
    const std::vector<SceneObject*>& roots() const { return roots_; }

private:
    struct Pending {
        Component* component;
        const nlohmann::ordered_json* fields;
        std::string path;
    };
    World& world_;
    LoadContext& ctx_;
    bool templates_;
    std::vector<SceneObject*> roots_;
    std::vector<Pending> pending_;
};

}  // namespace eng
