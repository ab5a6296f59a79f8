/*
 * Gives attribute values their text form and registers the attribute asset types with their
 * fields. AttributeText is overloaded by value type, so code written for any of these types can
 * call it under one name. The list types share ListAttributeFields for their registration, and a
 * type with a field of its own adds it after that call.
 */
#include "upgrades/attribute_types.h"

#include "engine/data/fields.h"
#include "engine/platform/number_format.h"

namespace Tarnwick::Upgrades {

// Sets the link from attribute to upgrade and nothing else; the upgrade itself is not told.
void Attribute::Initialize(::Tarnwick::Upgrades::Upgrade* owner) { upgrade = eng::Ref<::Tarnwick::Upgrades::Upgrade>(owner); }

// Without this overload a bool would be promoted to int and shown as a number.
std::string AttributeText(bool value) { return value ? "True" : "False"; }
std::string AttributeText(int value) { return eng::text::format_int(value); }
std::string AttributeText(std::int64_t value) { return eng::text::format_int(value); }
std::string AttributeText(float value) { return eng::text::format_float_g7(value); }
std::string AttributeText(const glm::vec3& v) {
    using eng::text::format_float_g7;
    return "(" + format_float_g7(v.x) + ", " + format_float_g7(v.y) + ", " + format_float_g7(v.z) + ")";
}
std::string AttributeText(const glm::vec4& c) {
    using eng::text::format_float_g7;
    // The components x, y, z, w hold r, g, b, a in that order; the prefix tells a colour from a
    // vector.
    return "RGBA(" + format_float_g7(c.x) + ", " + format_float_g7(c.y) + ", " + format_float_g7(c.z) + ", " +
           format_float_g7(c.w) + ")";
}
// Returned unchanged, so an empty value gives an empty text.
std::string AttributeText(const std::string& value) { return value; }

}  // namespace Tarnwick::Upgrades

using namespace Tarnwick::Upgrades;

WK_ASSET(Attribute, "Tarnwick.Upgrades.Attribute") { f.field("upgrade", &Attribute::upgrade); }
WK_ASSET(BoolAttribute, "Tarnwick.Upgrades.BoolAttribute") { ListAttributeFields(f); }
WK_ASSET(ColorAttribute, "Tarnwick.Upgrades.ColorAttribute") { ListAttributeFields(f); }
WK_ASSET(FloatAttribute, "Tarnwick.Upgrades.FloatAttribute") { ListAttributeFields(f); }
WK_ASSET(IntAttribute, "Tarnwick.Upgrades.IntAttribute") { ListAttributeFields(f); }
WK_ASSET(LongAttribute, "Tarnwick.Upgrades.LongAttribute") { ListAttributeFields(f); }
WK_ASSET(Vector3Attribute, "Tarnwick.Upgrades.Vector3Attribute") { ListAttributeFields(f); }
WK_ASSET(TemplateAttribute, "Tarnwick.Upgrades.TemplateAttribute") { ListAttributeFields(f); }
// The one list type here with a field of its own, registered beside the shared ones.
WK_ASSET(StringAttribute, "Tarnwick.Upgrades.StringAttribute") {
    ListAttributeFields(f);
    f.field("isSceneAttribute", &StringAttribute::isSceneAttribute);
}
WK_ASSET(UpgradeAttribute, "Tarnwick.Upgrades.UpgradeAttribute") { ListAttributeFields(f); }
WK_ASSET(FloatAttributes, "Tarnwick.Upgrades.FloatAttributes") { ListAttributeFields(f); }
WK_ASSET(ResourcePackAttribute, "Tarnwick.Upgrades.ResourcePackAttribute") { ListAttributeFields(f); }
