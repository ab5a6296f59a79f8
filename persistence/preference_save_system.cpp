/*
 * Forwards reads, writes and deletions to the platform preference store and keeps no state of its
 * own. Between `SceneAwake` and `SceneDestroy` it is attached to `ProgressCommit`, whose
 * preference writes then wait for a flush instead of making one each. `SceneLateUpdate` supplies
 * that flush every frame.
 */
#include "persistence/preference_save_system.h"

#include "engine/data/fields.h"
#include "engine/platform/prefs.h"
#include "persistence/progress_commit.h"

namespace Tarnwick::SaveSystem {

namespace prefs = eng::prefs;

int PreferenceSaveSystem::GetIntLocal(std::string_view key) { return prefs::get_int(key, 0); }
float PreferenceSaveSystem::GetFloatLocal(std::string_view key) { return prefs::get_float(key, 0.0f); }
std::string PreferenceSaveSystem::GetStringLocal(std::string_view key) { return prefs::get_string(key, {}); }
int PreferenceSaveSystem::GetIntLocal(std::string_view key, int defaultValue) { return prefs::get_int(key, defaultValue); }
float PreferenceSaveSystem::GetFloatLocal(std::string_view key, float defaultValue) {
    return prefs::get_float(key, defaultValue);
}
std::string PreferenceSaveSystem::GetStringLocal(std::string_view key, std::string_view defaultValue) {
    return prefs::get_string(key, defaultValue);
}
void PreferenceSaveSystem::SetIntLocal(std::string_view key, int value) { prefs::set_int(key, value); }
void PreferenceSaveSystem::SetFloatLocal(std::string_view key, float value) { prefs::set_float(key, value); }
void PreferenceSaveSystem::SetStringLocal(std::string_view key, std::string_view value) { prefs::set_string(key, value); }
std::optional<int> PreferenceSaveSystem::TryGetIntLocal(std::string_view key) {
    // An entry of another type answers each read with its default: two defaults tell it apart.
    const int value = prefs::get_int(key, 0);
    // A missing key reads 0 and then 1, so nothing is returned. A stored 0 reads 0 both times and
    // is returned as 0; a stored 7 skips the second read.
    if (value == 0 && prefs::get_int(key, 1) == 1) return std::nullopt;
    return value;
}
bool PreferenceSaveSystem::HasKeyLocal(std::string_view key) { return prefs::has_key(key); }
void PreferenceSaveSystem::DeleteKeyLocal(std::string_view key) { prefs::delete_key(key); }
void PreferenceSaveSystem::DeleteAllLocal() { prefs::delete_all(); }
// The preference store writes in the background; flushing hands it the current state.
void PreferenceSaveSystem::CheckpointLocal() { prefs::flush(); }
// A null table means there are no copies to restore and no commit numbers to compare; attaching
// only defers the flushes.
void PreferenceSaveSystem::SceneAwake() { ProgressCommit::Attach(nullptr); }
void PreferenceSaveSystem::SceneDestroy() {
    // Flushes what was deferred while attached; after detaching, `ProgressCommit` flushes each
    // write itself.
    prefs::flush();
    ProgressCommit::Detach();
}
void PreferenceSaveSystem::SceneLateUpdate() { prefs::flush(); }

}  // namespace Tarnwick::SaveSystem

WK_ASSET(Tarnwick::SaveSystem::PreferenceSaveSystem, "Tarnwick.SaveSystem.PreferenceSaveSystem") {
    f.base<Tarnwick::SaveSystem::Save>();
}
