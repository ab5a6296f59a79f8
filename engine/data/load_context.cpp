/*
 * Keeps the JSON path of the value being read and turns reference values into object pointers.
 * Every problem goes through fail, which throws with the file name and current path, so code after
 * a failed check never runs. References resolve either among the objects of the same file or
 * through the asset database, and may then be narrowed to a component.
 */
#include "engine/data/load_context.h"

#include "engine/core/component.h"
#include "engine/core/data_asset.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_info.h"
#include "engine/data/asset_database.h"
#include "engine/data/json_view.h"

namespace eng {

void LoadContext::push(std::string_view key) { path_.push_back("." + std::string(key)); }
void LoadContext::push(std::size_t index) { path_.push_back("[" + std::to_string(index) + "]"); }

// Segments carry their own punctuation: ".objects" and "[2]" give "$.objects[2]".
std::string LoadContext::path() const {
    std::string p = "$";
    for (const auto& s : path_) p += s;
    return p;
}

void LoadContext::fail(const std::string& problem) const { throw DataError(file_, path(), problem); }

namespace {

// Returns the first match in the object's component order. A component must satisfy both the type
// named in the file, if there is one, and the type the field wants.
Object* pick_component(SceneObject& o, const TypeInfo* named, bool (*is_instance)(const Object*)) {
    for (auto& c : o.components())
        if ((!named || named->is_instance(c.get())) && is_instance(c.get())) return c.get();
    return nullptr;
}

}  // namespace

Object* LoadContext::resolve_reference(const JsonView& value, const TypeInfo* want, bool want_scene_object,
                                       bool (*is_instance)(const Object*), std::string_view want_label) {
    // An empty view counts as null as well and also gives no object.
    if (value.is_null()) return nullptr;
    const bool want_component = want && want->kind == TypeKind::component;
    if (!value.is_object()) fail("expected a reference ({\"$ref\": id}, {\"$asset\": id} or null), found " +
                                 std::string(value.kind()));
    const JsonView local = value.find("$ref");
    const JsonView asset = value.find("$asset");
    const JsonView component = value.find("component");
    value.for_each_member([&](const std::string& key, JsonView) {
        if (key != "$ref" && key != "$asset" && key != "component") fail("unknown member '" + key + "' in a reference");
    });
    const TypeInfo* named = nullptr;
    if (component.valid()) {
        if (!component.is_string()) fail("'component' must be a type name");
        named = types::find(component.as_string());
        if (!named || named->kind != TypeKind::component) fail("unknown component type '" + component.as_string() + "'");
    }

    SceneObject* object = nullptr;
    // Equal flags mean that both keys are present or neither is.
    if (local.valid() == asset.valid()) fail("a reference needs exactly one of \"$ref\" and \"$asset\"");
    if (local.valid()) {
        if (!local.is_string()) fail("\"$ref\" must be a string id");
        // The target must already be in `locals`, so references are read only after the objects
        // they may name have been created.
        auto it = locals.find(local.as_string());
        if (it == locals.end()) fail("dangling reference: no object with id '" + local.as_string() + "' in this file");
        object = it->second;
    } else {
        if (!asset.is_string()) fail("\"$asset\" must be a string id");
        const std::string id = asset.as_string();
        if (!assets_) fail("no asset database to resolve '" + id + "'");
        // Assets are looked up before templates, so an id known as both gives the asset.
        if (DataAsset* a = assets_->find(id)) {
            if (want_scene_object || want_component || named) fail("'" + id + "' is an asset, not an object");
            if (!is_instance(a)) fail("asset '" + id + "' is a " + std::string(a->type_name()) + ", not a " +
                                      std::string(want_label));
            return a;
        }
        object = assets_->find_template(id);
        if (!object) fail("dangling reference: no asset or template with id '" + id + "'");
    }
    // A field for a scene object takes the object itself; a field for a component may omit
    // "component", and then the wanted type alone picks it.
    if (want_scene_object && !named) return object;
    if (want_component || named) {
        if (Object* c = pick_component(*object, named, is_instance)) return c;
        fail("object '" + object->name() + "' has no component of type " +
             std::string(named ? std::string_view(named->full_name) : want_label));
    }
    if (is_instance(object)) return object;
    fail("'" + object->name() + "' is a scene object, not a " + std::string(want_label));
}

}  // namespace eng
