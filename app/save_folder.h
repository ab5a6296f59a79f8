#pragma once
// The data folder of a run: where the save file and the preference store live, starting a new farm
// there, noticing a save that could not be read, and writing everything at the end of a run.
#include <set>
#include <string>

namespace Tarnwick::SaveSystem {
class Save;
}

namespace app {

/// The save file's name in the data folder.
inline constexpr const char* save_file_name = "SaveGame.json";

/// Makes `folder` ready to hold the farm: created when missing, writable, and the save file and
/// preference store, where they exist, regular files (or links to them). Returns what is wrong, or
/// an empty string.
std::string PrepareDataFolder(const std::string& folder);

/// Removes the save file and the preference store of `folder` (nothing else) and says what it did
/// in one line per file.
std::string ResetFarm(const std::string& folder);

/// The files of `folder` that a store set aside as unreadable ("<name>.corrupt-<time>").
std::set<std::string> SetAsideFiles(const std::string& folder);

/// What to tell the player about `aside`, a file of `folder` a store set aside: which file could
/// not be read, where it was kept, what of the farm starts anew and what the other store kept
/// (read from the preference store as loaded now).
std::string SetAsideMessage(const std::string& folder, const std::string& aside);

/// Exit code of a run whose farm could not be written at its end.
inline constexpr int exit_not_saved = 5;

/// The save store of the running scene, or null: asked silently, as a scene without one (the
/// demo) has nothing to write. The store is an asset, so it outlives the world's shutdown.
Tarnwick::SaveSystem::Save* SceneSaveStore();

/// Why `store` last failed to write its file, or an empty string (also for no store, or one that
/// keeps everything in the preference store).
std::string SaveWriteError(const Tarnwick::SaveSystem::Save* store);

}  // namespace app
