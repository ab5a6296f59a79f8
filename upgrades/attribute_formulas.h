#pragma once
/// Formula assets that compute an attribute's value from the level n, in single precision
/// (n + 1 converted to float first; integer results drop the fraction, then add the integer term).
#include "upgrades/attribute.h"

namespace Tarnwick::Upgrades::Attributes {

/// additionalValue + multiplierPerLevel × (n + 1)
class MultipleFloatAttributeValue : public CalculateAttributeValue<float> {
public:
    float multiplierPerLevel = 2;
    float additionalValue = 16;
    float GetValue(int level) override;
};

/// additionalValue + trunc(multiplierPerLevel × (n + 1))
class MultipleIntAttributeValue : public CalculateAttributeValue<int> {
public:
    float multiplierPerLevel = 2;
    int additionalValue = 16;
    int GetValue(int level) override;
};

/// additionalValue + (n + 1) raised to powerPerLevel
class PowerFloatAttributeValue : public CalculateAttributeValue<float> {
public:
    float powerPerLevel = 1.25f;
    float additionalValue = 16;
    float GetValue(int level) override;
};

/// additionalValue + trunc((n + 1) raised to powerPerLevel)
class PowerIntAttributeValue : public CalculateAttributeValue<int> {
public:
    float powerPerLevel = 1.25f;
    int additionalValue = 16;
    int GetValue(int level) override;
};

}  // namespace Tarnwick::Upgrades::Attributes
