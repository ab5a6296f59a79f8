#pragma once
/// A named balance of the name-keyed currency store: its name, the value before the last change
/// and the value now.
#include <string>

namespace Tarnwick::ForgewellFramework {

struct CurrencyDefinition {
    std::string name;
    int oldValue = 0;
    int value = 0;

    CurrencyDefinition() = default;
    CurrencyDefinition(std::string definitionName, int startValue) : name(std::move(definitionName)), value(startValue) {}

    void SetOldValue() { oldValue = value; }
    CurrencyDefinition Clone() const { return *this; }
};

}  // namespace Tarnwick::ForgewellFramework
