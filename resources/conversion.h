#pragma once
/// Conversion recipes: what a converter takes from its input holder, what it puts into its output
/// holder, and how long one conversion takes.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/data_asset.h"
#include "engine/data/field_codec.h"
#include "resources/resource_pack.h"
#include "upgrades/list_attribute.h"

namespace Tarnwick::ForgewellFramework {

/// One recipe (asset menu "Forgewell Framework/Conversion", default file name "NewConversion").
/// A recipe with an empty input produces from nothing. `Duration` is expected to be positive.
class Conversion : public eng::DataAsset {
public:
    ResourcePack Input;
    ResourcePack Output;
    /// Seconds of game time.
    float Duration = 0;
};

/// The recipes of one upgrade level. The list is shared by every copy of a menu (a menu read from
/// an attribute is the attribute's own); it is missing in an empty menu.
class ConversionMenu {
public:
    std::shared_ptr<std::vector<eng::Ref<Conversion>>> conversions;

    /// "Empty" without a list, else "<count> conversions".
    std::string ToString() const;
};

}  // namespace Tarnwick::ForgewellFramework

namespace Tarnwick::Upgrades {

/// Recipes per upgrade level.
class ConversionMenuAttribute : public ListAttribute<ForgewellFramework::ConversionMenu> {};

}  // namespace Tarnwick::Upgrades

namespace eng {

template <>
struct has_own_codec<Tarnwick::ForgewellFramework::ConversionMenu> : std::true_type {};

/// A menu in a data file: null (no list) or {"conversions": [{"$asset": id}, ...]}.
template <>
struct Codec<Tarnwick::ForgewellFramework::ConversionMenu> : FieldCodec {
    std::string label() const override;
    void read(void* value, const JsonView& json, LoadContext& ctx) const override;
    void copy(void* dst, const void* src, const CopyContext& ctx) const override;
};

}  // namespace eng
