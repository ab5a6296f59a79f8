/*
 * Stores named floats in a plain list searched by name. `Material` forwards to the two free
 * functions, which work on any such list.
 */
#include "engine/render/material.h"

#include "engine/data/fields.h"

namespace eng::render {

void set_property(std::vector<FloatProperty>& list, std::string_view name, float value) {
    // Searches from the back, as `find_property` does, so both pick the same entry when a name is
    // repeated. With a=1, a=2 in the list, setting a to 5 changes the second entry, and the next
    // lookup returns 5.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->name == name) {
            it->value = value;
            return;
        }
    list.push_back({std::string(name), value});
}

std::optional<float> find_property(const std::vector<FloatProperty>& list, std::string_view name) {
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->name == name) return it->value;
    return std::nullopt;
}

void Material::set_float(std::string_view name, float value) { set_property(floats, name, value); }

std::optional<float> Material::find_float(std::string_view name) const { return find_property(floats, name); }

}  // namespace eng::render

WK_RECORD(eng::render::FloatProperty, "Engine.Render.FloatProperty") {
    f.field("name", &eng::render::FloatProperty::name);
    f.field("value", &eng::render::FloatProperty::value);
}
WK_ASSET(eng::render::Material, "Engine.Render.Material") {
    f.field("floats", &eng::render::Material::floats);
}
