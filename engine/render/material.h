#pragma once
/// A material: named float properties shared by every renderer that uses it. Renderers may hold
/// their own values on top (see ShapeRenderer), so a change here reaches every user that does not
/// override the property.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/data_asset.h"

namespace eng::render {

/// One named float property as authored.
struct FloatProperty {
    std::string name;
    float value = 0.0f;
};

/// A shared material asset.
class Material : public DataAsset {
public:
    /// Authored properties, in file order; names are unique (a later duplicate wins on load).
    std::vector<FloatProperty> floats;

    /// Sets (or adds) a property.
    void set_float(std::string_view name, float value);
    /// The property's value, or nothing when it was never set.
    std::optional<float> find_float(std::string_view name) const;
    /// The property's value, 0 when it was never set.
    float get_float(std::string_view name) const { return find_float(name).value_or(0.0f); }
    /// Whether the property was set.
    bool has_float(std::string_view name) const { return find_float(name).has_value(); }
};

/// Sets `name` in a property list (replacing an earlier value).
void set_property(std::vector<FloatProperty>& list, std::string_view name, float value);
/// The last value of `name` in a property list, or nothing.
std::optional<float> find_property(const std::vector<FloatProperty>& list, std::string_view name);

}  // namespace eng::render
