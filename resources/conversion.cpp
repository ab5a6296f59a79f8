/*
 * Loads and copies the recipe menus of upgrade levels, and registers the recipe and menu attribute
 * types under their data names. Both codec functions clear the target's list first and attach a
 * new one only after it is filled. A copy made through the codec therefore has its own vector,
 * while a plain C++ copy of a menu shares it.
 */
#include "resources/conversion.h"

#include "engine/data/fields.h"

namespace Tarnwick::ForgewellFramework {

std::string ConversionMenu::ToString() const {
    if (!conversions) return "Empty";
    return std::to_string(conversions->size()) + " conversions";
}

}  // namespace Tarnwick::ForgewellFramework

namespace eng {

using Tarnwick::ForgewellFramework::Conversion;
using Tarnwick::ForgewellFramework::ConversionMenu;
using ConversionList = std::vector<Ref<Conversion>>;

std::string Codec<ConversionMenu>::label() const { return "conversion menu"; }

void Codec<ConversionMenu>::read(void* value, const JsonView& json, LoadContext& ctx) const {
    auto& menu = *static_cast<ConversionMenu*>(value);
    menu.conversions.reset();
    // The reset above makes null leave a menu without a list, whatever the target held before. A
    // null "conversions" member ends the same way.
    if (json.is_null()) return;
    if (!json.is_object())
        ctx.fail("expected a conversion menu {\"conversions\": [...]}, found " + std::string(json.kind()));
    json.for_each_member([&](const std::string& key, JsonView member) {
        PathScope scope(ctx, key);
        if (key != "conversions") ctx.fail("unknown field '" + key + "' (a conversion menu has only 'conversions')");
        if (member.is_null()) return;
        auto list = std::make_shared<ConversionList>();
        codec_for<ConversionList>().read(list.get(), member, ctx);
        // Replaces the pointer instead of filling a vector in place, so other menus that shared
        // the target's old list keep it unchanged.
        menu.conversions = std::move(list);
    });
}

void Codec<ConversionMenu>::copy(void* dst, const void* src, const CopyContext& ctx) const {
    const auto& from = *static_cast<const ConversionMenu*>(src);
    auto& to = *static_cast<ConversionMenu*>(dst);
    to.conversions.reset();
    if (!from.conversions) return;
    auto list = std::make_shared<ConversionList>();
    codec_for<ConversionList>().copy(list.get(), from.conversions.get(), ctx);
    to.conversions = std::move(list);
}

}  // namespace eng

WK_ASSET(Tarnwick::ForgewellFramework::Conversion, "Tarnwick.ForgewellFramework.Conversion") {
    using Tarnwick::ForgewellFramework::Conversion;
    f.field("Input", &Conversion::Input);
    f.field("Output", &Conversion::Output);
    f.field("Duration", &Conversion::Duration);
}
WK_ASSET(Tarnwick::Upgrades::ConversionMenuAttribute, "Tarnwick.Upgrades.ConversionMenuAttribute") {
    Tarnwick::Upgrades::ListAttributeFields(f);
}
