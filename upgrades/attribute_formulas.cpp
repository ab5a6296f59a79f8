/*
 * Computes attribute values from a level with a linear or a power formula, each in a float and an
 * integer form. All four start from NextLevel, so level 0 counts as 1. The integer forms pass the
 * float result through Truncate and then AddClamped, which keeps conversion and sum inside the int
 * range.
 */
#include "upgrades/attribute_formulas.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/data/fields.h"

namespace Tarnwick::Upgrades::Attributes {
namespace {

// Widened before adding, so the highest int level does not overflow.
float NextLevel(int level) { return static_cast<float>(static_cast<std::int64_t>(level) + 1); }

// Drops the fraction; values beyond the int range (or NaN) stop at the range's ends (0 for NaN)
// instead of being undefined.
int Truncate(float value) {
    // Tested first because comparisons with NaN are false, and it would otherwise reach the cast.
    if (std::isnan(value)) return 0;
    // This is 2 to the power 31, which a float holds exactly; the highest int, one less, has no
    // exact float.
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int AddClamped(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace

// With the defaults, level 0 gives 16 + 2 = 18 and level 3 gives 16 + 8 = 24.
float MultipleFloatAttributeValue::GetValue(int level) {
    const float product = multiplierPerLevel * NextLevel(level);
    return additionalValue + product;
}

int MultipleIntAttributeValue::GetValue(int level) {
    const float product = multiplierPerLevel * NextLevel(level);
    // The fraction goes before the sum: multiplier 1.5 at level 2 gives 4.5, cut to 4, then 20
    // with the default term.
    return AddClamped(additionalValue, Truncate(product));
}

float PowerFloatAttributeValue::GetValue(int level) {
    const float power = std::pow(NextLevel(level), powerPerLevel);
    return additionalValue + power;
}

int PowerIntAttributeValue::GetValue(int level) {
    const float power = std::pow(NextLevel(level), powerPerLevel);
    // With the defaults, level 3 gives 4 to the power 1.25, about 5.66, cut to 5, so 21. A
    // negative base with a fractional power is NaN, which adds 0.
    return AddClamped(additionalValue, Truncate(power));
}

}  // namespace Tarnwick::Upgrades::Attributes

using namespace Tarnwick::Upgrades::Attributes;

WK_ASSET(MultipleFloatAttributeValue, "Tarnwick.Upgrades.Attributes.MultipleFloatAttributeValue") {
    f.field("multiplierPerLevel", &MultipleFloatAttributeValue::multiplierPerLevel);
    f.field("additionalValue", &MultipleFloatAttributeValue::additionalValue);
}
WK_ASSET(MultipleIntAttributeValue, "Tarnwick.Upgrades.Attributes.MultipleIntAttributeValue") {
    f.field("multiplierPerLevel", &MultipleIntAttributeValue::multiplierPerLevel);
    f.field("additionalValue", &MultipleIntAttributeValue::additionalValue);
}
WK_ASSET(PowerFloatAttributeValue, "Tarnwick.Upgrades.Attributes.PowerFloatAttributeValue") {
    f.field("powerPerLevel", &PowerFloatAttributeValue::powerPerLevel);
    f.field("additionalValue", &PowerFloatAttributeValue::additionalValue);
}
WK_ASSET(PowerIntAttributeValue, "Tarnwick.Upgrades.Attributes.PowerIntAttributeValue") {
    f.field("powerPerLevel", &PowerIntAttributeValue::powerPerLevel);
    f.field("additionalValue", &PowerIntAttributeValue::additionalValue);
}
