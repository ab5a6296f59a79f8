/*
 * Reads and writes single values through the static save facade. An object holds nothing but its
 * key, so objects with equal keys share one stored value and the setters can be const. A
 * constructor run while no store exists stores nothing, because the facade then drops the write;
 * later reads give 0 or "" until a value is set.
 */
#include "persistence/persistent_values.h"

#include "persistence/save.h"

namespace Tarnwick::SaveSystem {

PersistentInt::PersistentInt(std::string key, int standardValue) : Key(std::move(key)) {
    // Tests presence, not content: a stored 0 counts as present and is not overwritten.
    if (!Save::HasKey(Key)) Save::SetInt(Key, standardValue);
}
int PersistentInt::Value() const { return Save::GetInt(Key, 0); }
std::optional<int> PersistentInt::StoredValue() const { return Save::TryGetInt(Key); }
void PersistentInt::SetValue(int value) const { Save::SetInt(Key, value); }

PersistentFloat::PersistentFloat(std::string key, float standardValue) : Key(std::move(key)) {
    if (!Save::HasKey(Key)) Save::SetFloat(Key, standardValue);
}
float PersistentFloat::Value() const { return Save::GetFloat(Key, 0.0f); }
void PersistentFloat::SetValue(float value) const { Save::SetFloat(Key, value); }

PersistentString::PersistentString(std::string key, std::string_view standardValue) : Key(std::move(key)) {
    if (!Save::HasKey(Key)) Save::SetString(Key, standardValue);
}
std::string PersistentString::Value() const { return Save::GetString(Key, ""); }
void PersistentString::SetValue(std::string_view value) const { Save::SetString(Key, value); }

PersistentBool::PersistentBool(std::string key, bool standardValue) : Key(std::move(key)) {
    if (!Save::HasKey(Key)) Save::SetInt(Key, standardValue ? 1 : 0);
}
bool PersistentBool::Value() const { return Save::GetInt(Key, 0) != 0; }
void PersistentBool::SetValue(bool value) const { Save::SetInt(Key, value ? 1 : 0); }

}  // namespace Tarnwick::SaveSystem
