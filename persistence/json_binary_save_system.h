#pragma once
/// The save store that keeps its table in memory and writes it to "SaveGame.json" in the
/// persistent data folder (asset menu "SaveSystem/JsonBinarySaveSystem").
///
/// The running game reads and writes the binary form (an MS-NRBF stream); the readable JSON form
/// is used for logs and when `useReadableSaves` is set outside the game. Numbers are stored as text
/// in the current culture (floats in the 7-digit general form). The file is always replaced
/// atomically, so a crash during a write leaves the old or the new save, never a broken one. A
/// file that cannot be decoded is kept aside as "SaveGame.json.corrupt-<UTC timestamp>", an error
/// naming it is logged and the game starts with an empty table.
///
/// Writes: at the end of every frame in which both the table and the coins (or another preference
/// that goes with the progress) changed (`SceneLateUpdate`), every `timeBetweenSaves` seconds of
/// game time (`SceneUpdate`), at `CheckpointLocal`, and when the loader is destroyed
/// (`SceneDestroy`). Each write carries the preferences that go with the progress (see
/// `progress_commit.h`), so that coins and what they bought reach disk together.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/background_writer.h"
#include "persistence/save.h"
#include "persistence/save_table.h"

namespace Tarnwick::SaveSystem {

class JsonBinarySaveSystem : public Save {
public:
    /// The file's name inside the persistent data folder.
    static constexpr std::string_view FileName = "SaveGame.json";
    /// The key of the pair that closes every binary save: the CRC-32 of the pairs before it
    /// (`eng::nrbf::pairs_checksum`) as 8 hex digits. It lives only in the file: a load checks it
    /// and takes it out of the table, a write adds it. A save without it (written before saves had
    /// one) is read as it is; one whose checksum differs was damaged and is kept aside.
    static constexpr std::string_view ChecksumKey = "SaveGame.CRC32";
    /// The largest save file read or written. A larger file is kept aside unread, and a table that
    /// would make one is not written.
    static constexpr std::uintmax_t MaxFileBytes = 16u << 20;

    float timeBetweenSaves = 30.0f;
    bool useReadableSaves = true;
    bool logOperations = false;
    /// Game time since the last write.
    float saveTimer = 0.0f;
    SaveTable saveDict;

    int GetIntLocal(std::string_view key) override;
    float GetFloatLocal(std::string_view key) override;
    std::string GetStringLocal(std::string_view key) override;
    int GetIntLocal(std::string_view key, int defaultValue) override;
    float GetFloatLocal(std::string_view key, float defaultValue) override;
    std::string GetStringLocal(std::string_view key, std::string_view defaultValue) override;
    void SetIntLocal(std::string_view key, int value) override;
    void SetIntTakingKeyLocal(std::string&& key, int value) override;
    void SetFloatLocal(std::string_view key, float value) override;
    void SetStringLocal(std::string_view key, std::string_view value) override;
    std::optional<int> TryGetIntLocal(std::string_view key) override;
    bool HasKeyLocal(std::string_view key) override;
    void DeleteKeyLocal(std::string_view key) override;
    void DeleteAllLocal() override;
    void CheckpointLocal() override;

    /// Binary form from now on; loads the file (once per store: a later call keeps the table).
    void SceneAwake() override;
    /// Advances the timer by the frame's game time and writes when it passes `timeBetweenSaves`.
    void SceneUpdate() override;
    /// Writes the file.
    void SceneDestroy() override;
    /// The end of a frame: writes the file when the table and the progress preferences changed,
    /// then flushes the preferences.
    void SceneLateUpdate() override;

    /// Replaces the table by the file's content (empty when missing or undecodable).
    void Load();
    /// Writes the table to the file and waits until it is on disk. False (with an error logged,
    /// table kept) when the write failed.
    bool Write();
    /// Hands the table to the background writer (`eng::files::write_in_background`) and returns
    /// at once; a failure is logged when the store next looks (every frame), and the table is then
    /// written again by the timer. False when the table could not even be encoded.
    bool WriteInBackground();
    /// The table changed since the last write.
    bool HasChanges() const { return changed_; }
    /// Why the last write failed, or an empty string when it succeeded (or none was made).
    const std::string& LastWriteError() const { return lastWriteError_; }

    /// The save file's path: the persistent data folder joined with `FileName`.
    static std::string SavePath();
    /// Deletes the save file (the table in memory is untouched).
    static void ClearSave();
    /// Logs the save file's content.
    static void LogSaveFile();

private:
    /// Takes the background writer's results for the save: logs a failure and marks the table
    /// unwritten, or clears the last error.
    void CollectWriteResults();
    void KeepCorruptFileAside(const std::string& path, const std::string& reason);
    /// Stores a value's text; a change marks the table for the end-of-frame write.
    void Store(std::string_view key, std::string_view text);
    /// The same, taking over `key` when the entry is new.
    void Store(std::string&& key, std::string_view text);
    bool loaded_ = false;
    bool changed_ = false;
    std::string lastWriteError_;
    // Kept between writes (see Write).
    std::string writePath_;
    std::vector<std::uint8_t> writeBytes_;
    std::vector<eng::files::WriteResult> writeResults_;
    std::pair<std::string, std::string> writeChecksum_;
};

}  // namespace Tarnwick::SaveSystem
