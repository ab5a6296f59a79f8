/*
 * Passes each static call on to the active store's matching `Local` method, so game code needs no
 * knowledge of which variant is in use. The instance is looked up anew on every call and not kept
 * here. Without a store, a read gives the same answer as for a missing key, so a caller cannot
 * tell the two apart.
 */
#include "persistence/save.h"

#include <utility>

#include "engine/data/fields.h"

namespace Tarnwick::SaveSystem {

int Save::GetInt(std::string_view key) {
    Save* s = Instance();
    return s ? s->GetIntLocal(key) : 0;
}
float Save::GetFloat(std::string_view key) {
    Save* s = Instance();
    return s ? s->GetFloatLocal(key) : 0.0f;
}
std::string Save::GetString(std::string_view key) {
    Save* s = Instance();
    return s ? s->GetStringLocal(key) : std::string();
}
int Save::GetInt(std::string_view key, int defaultValue) {
    Save* s = Instance();
    return s ? s->GetIntLocal(key, defaultValue) : defaultValue;
}
float Save::GetFloat(std::string_view key, float defaultValue) {
    Save* s = Instance();
    return s ? s->GetFloatLocal(key, defaultValue) : defaultValue;
}
std::string Save::GetString(std::string_view key, std::string_view defaultValue) {
    Save* s = Instance();
    // The default is copied into an owned string, so the result does not depend on the caller's
    // buffer.
    return s ? s->GetStringLocal(key, defaultValue) : std::string(defaultValue);
}
void Save::SetInt(std::string_view key, int value) {
    if (Save* s = Instance()) s->SetIntLocal(key, value);
}
void Save::SetIntTakingKey(std::string&& key, int value) {
    // The move is only a cast: without a store, the caller's key keeps its text.
    if (Save* s = Instance()) s->SetIntTakingKeyLocal(std::move(key), value);
}
void Save::SetFloat(std::string_view key, float value) {
    if (Save* s = Instance()) s->SetFloatLocal(key, value);
}
void Save::SetString(std::string_view key, std::string_view value) {
    if (Save* s = Instance()) s->SetStringLocal(key, value);
}
std::optional<int> Save::TryGetInt(std::string_view key) {
    Save* s = Instance();
    // Without a store the answer is empty, not 0, so it never passes for a stored number.
    return s ? s->TryGetIntLocal(key) : std::nullopt;
}
bool Save::HasKey(std::string_view key) {
    Save* s = Instance();
    return s ? s->HasKeyLocal(key) : false;
}
void Save::DeleteKey(std::string_view key) {
    if (Save* s = Instance()) s->DeleteKeyLocal(key);
}
void Save::DeleteAll() {
    if (Save* s = Instance()) s->DeleteAllLocal();
}
void Save::Checkpoint() {
    if (Save* s = Instance()) s->CheckpointLocal();
}

}  // namespace Tarnwick::SaveSystem

WK_ASSET(Tarnwick::SaveSystem::Save, "Tarnwick.SaveSystem.Save") {
    f.field("isPersistent", &Tarnwick::SaveSystem::Save::isPersistent);
}
