#pragma once
/// Typed values kept in the save store under a key. Constructing one writes its standard value
/// when the key is not stored yet; reading a value whose key was deleted gives 0 or "" (not the
/// standard value) until it is written again.
#include <optional>
#include <string>
#include <string_view>

namespace Tarnwick::SaveSystem {

class PersistentInt {
public:
    std::string Key;
    PersistentInt(std::string key, int standardValue);
    int Value() const;
    /// The stored integer, or nothing when the stored value is missing or no integer.
    std::optional<int> StoredValue() const;
    void SetValue(int value) const;
};

class PersistentFloat {
public:
    std::string Key;
    PersistentFloat(std::string key, float standardValue);
    float Value() const;
    void SetValue(float value) const;
};

class PersistentString {
public:
    std::string Key;
    PersistentString(std::string key, std::string_view standardValue);
    std::string Value() const;
    void SetValue(std::string_view value) const;
};

/// Stored as an int: true is written as 1, and any value other than 0 reads as true.
class PersistentBool {
public:
    std::string Key;
    PersistentBool(std::string key, bool standardValue);
    bool Value() const;
    void SetValue(bool value) const;
};

}  // namespace Tarnwick::SaveSystem
