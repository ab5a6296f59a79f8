/*
 * Holds the save as a table of text keys and text values in memory and mirrors it to one file in
 * the persistent data folder. Getters and setters touch only the table; the timer, a late update
 * with changed preferences, or a checkpoint encodes it and hands the bytes to the background
 * writer, whose results are collected afterwards. `SceneAwake` has to come first, because it loads
 * the file and attaches the table to the progress commit. A file that fails its checks is renamed,
 * so that the next write does not replace it, and the game starts empty. `SceneDestroy` writes a
 * last time and waits for the result.
 */
#include "persistence/json_binary_save_system.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <optional>
#include <span>

#include "engine/data/fields.h"
#include "engine/nrbf/nrbf.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/number_format.h"
#include "engine/time/clock.h"
#include "persistence/progress_commit.h"
#include "persistence/serializable_str_dict.h"

namespace Tarnwick::SaveSystem {
namespace {

namespace files = eng::files;

/// "yyyymmdd-hhmmss" in UTC.
std::string UtcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Zero-padded to a fixed width, so 0x1f becomes "0000001f" and checksums can be compared as text.
// The ninth char holds the terminator.
std::string Hex8(std::uint32_t v) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", v);
    return text;
}

/// Takes the closing checksum pair out of `pairs`. Returns what is wrong with the stream, or an
/// empty string (also for a save without checksum).
std::string TakeChecksum(eng::nrbf::string_pairs& pairs) {
    const std::string_view key = JsonBinarySaveSystem::ChecksumKey;
    const auto found = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == key; });
    if (found == pairs.end()) return {};
    if (found != pairs.end() - 1) return "its checksum is not its last pair: the file was damaged";
    // Copied before `pop_back`, which destroys the pair `found` points to. The checksum is then
    // taken over the remaining pairs, the same set the writer computed it from.
    const std::string stored = found->second;
    pairs.pop_back();
    const std::string actual = Hex8(eng::nrbf::pairs_checksum(pairs));
    if (stored != actual)
        return "its checksum " + stored + " does not match its contents (" + actual + "): the file was damaged";
    return {};
}

/// A name beside `path` that no file has yet: "<path>.corrupt-<timestamp>[-n]".
std::string AsideName(const std::string& path) {
    // The timestamp counts whole seconds, so a second file set aside within the same second gets
    // "-1" after the base name.
    const std::string base = path + ".corrupt-" + UtcTimestamp();
    std::string name = base;
    for (int n = 1; files::file_exists(name) || files::folder_exists(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace

// ---- reads and writes of the table -----------------------------------------------------------

int JsonBinarySaveSystem::GetIntLocal(std::string_view key) { return GetIntLocal(key, 0); }
float JsonBinarySaveSystem::GetFloatLocal(std::string_view key) { return GetFloatLocal(key, 0.0f); }
std::string JsonBinarySaveSystem::GetStringLocal(std::string_view key) { return GetStringLocal(key, {}); }

// A missing key gives the default silently; text that is no integer gives it with a warning and
// stays in the table unchanged.
int JsonBinarySaveSystem::GetIntLocal(std::string_view key, int defaultValue) {
    const std::string* text = saveDict.Find(key);
    if (text == nullptr) return defaultValue;
    if (auto value = eng::text::parse_int(*text)) return *value;
    eng::log::warning("[JsonBinarySaveSystem] The value \"" + *text + "\" of key \"" + std::string(key) +
                      "\" is no integer; using " + std::to_string(defaultValue));
    return defaultValue;
}

float JsonBinarySaveSystem::GetFloatLocal(std::string_view key, float defaultValue) {
    const std::string* text = saveDict.Find(key);
    if (text == nullptr) return defaultValue;
    if (auto value = eng::text::parse_float(*text)) return *value;
    eng::log::warning("[JsonBinarySaveSystem] The value \"" + *text + "\" of key \"" + std::string(key) +
                      "\" is no number; using " + eng::text::format_float_g7(defaultValue));
    return defaultValue;
}

std::string JsonBinarySaveSystem::GetStringLocal(std::string_view key, std::string_view defaultValue) {
    const std::string* text = saveDict.Find(key);
    return text ? *text : std::string(defaultValue);
}

// The table holds only text, so an int 5 and a string "5" leave the same entry and the getters of
// both types can read it.
void JsonBinarySaveSystem::SetIntLocal(std::string_view key, int value) { Store(key, eng::text::format_int(value)); }
void JsonBinarySaveSystem::SetIntTakingKeyLocal(std::string&& key, int value) {
    Store(std::move(key), eng::text::format_int(value));
}
void JsonBinarySaveSystem::SetFloatLocal(std::string_view key, float value) {
    Store(key, eng::text::format_float_g7(value));
}
void JsonBinarySaveSystem::SetStringLocal(std::string_view key, std::string_view value) { Store(key, value); }

void JsonBinarySaveSystem::Store(std::string_view key, std::string_view text) {
    // A caller's pair under this key would be taken for the checksum on the next load, and the
    // whole save would be judged damaged.
    if (key == ChecksumKey) {
        eng::log::error("[JsonBinarySaveSystem] \"" + std::string(key) + "\" is the save file's own checksum key; not stored");
        return;
    }
    // Setting an equal value leaves `changed_` alone, so code that sets the same value every frame
    // does not cause a commit in `SceneLateUpdate`.
    if (const std::string* old = saveDict.Find(key); old != nullptr && *old == text) return;
    saveDict.Set(key, text);
    changed_ = true;
}
void JsonBinarySaveSystem::Store(std::string&& key, std::string_view text) {
    if (key == ChecksumKey) {
        Store(std::string_view(key), text);  // refused with its message
        return;
    }
    if (const std::string* old = saveDict.Find(key); old != nullptr && *old == text) return;
    // The key is moved only here, after the comparisons above have finished reading it.
    saveDict.SetTakingKey(std::move(key), text);
    changed_ = true;
}
// Gives no value both for a missing key and for text that is no integer, and logs neither; callers
// that must tell them apart can ask `HasKeyLocal`.
std::optional<int> JsonBinarySaveSystem::TryGetIntLocal(std::string_view key) {
    const std::string* text = saveDict.Find(key);
    return text ? eng::text::parse_int(*text) : std::nullopt;
}
bool JsonBinarySaveSystem::HasKeyLocal(std::string_view key) { return saveDict.Contains(key); }
// `Remove` stands on the left of the `||` on purpose: with `changed_` first, a flag already set
// would skip the removal.
void JsonBinarySaveSystem::DeleteKeyLocal(std::string_view key) { changed_ = saveDict.Remove(key) || changed_; }
void JsonBinarySaveSystem::DeleteAllLocal() {
    changed_ = changed_ || saveDict.Count() > 0;
    // Assigned in place, so the address given to `ProgressCommit::Attach` still points to the live
    // table. The file keeps its old contents until the next write.
    saveDict = SaveTable();
}

void JsonBinarySaveSystem::CheckpointLocal() {
    // Restarts the interval, so that a timed write does not follow right behind this one.
    saveTimer = 0.0f;
    Write();
}

// ---- lifecycle -------------------------------------------------------------------------------

void JsonBinarySaveSystem::SceneAwake() {
    // Replaces whatever the asset's field held, so the load below reads the binary form.
    useReadableSaves = false;
    saveTimer = 0.0f;
    // Room for the writer's results, so that taking them in a running farm allocates nothing.
    if (writeResults_.empty()) {
        writeResults_.resize(4);
        for (eng::files::WriteResult& r : writeResults_) r.path.reserve(256);
    }
    // A second loader (arriving with a later scene) wakes the store again: reloading would throw
    // away everything written since the last write, so the table in memory stays.
    if (loaded_) return;
    Load();
    ProgressCommit::Attach(&saveDict);
}

// Results come first, so a failed write is known before the next one is started. The timed write
// does not look at `changed_`. With an interval of 5 and frames of 2 seconds the timer reads 2, 4,
// 6 and writes on the third frame; the extra second is dropped.
void JsonBinarySaveSystem::SceneUpdate() {
    CollectWriteResults();
    saveTimer += eng::time::delta_time();
    if (saveTimer > timeBetweenSaves) {
        saveTimer = 0.0f;
        WriteInBackground();
    }
}

void JsonBinarySaveSystem::SceneDestroy() {
    // Has to precede `Detach`, since writing still calls `Stamp` and `Written` of the progress
    // commit.
    Write();
    ProgressCommit::Detach();
}

// Coins and the progress they paid for are written together (see progress_commit.h); other
// changes of the table wait for the timed write.
void JsonBinarySaveSystem::SceneLateUpdate() {
    // Both conditions are needed: a table change without a preference change waits for the timer,
    // and preferences without a table change are flushed alone below. If handing over the write
    // fails, `changed_` stays set and the preferences are not flushed in this frame.
    if (changed_ && ProgressCommit::PreferencesChanged()) {
        // A payment is on disk before the next frame: a kill after the frame that showed it
        // restarts with it. The preferences follow on the writer thread.
        if (WriteInBackground()) {
            files::wait_for_primary_writes();
            CollectWriteResults();
        }
    } else {
        ProgressCommit::FlushPreferences();
    }
}

// ---- the file --------------------------------------------------------------------------------

std::string JsonBinarySaveSystem::SavePath() { return files::join(eng::persistent_data_path(), FileName); }

void JsonBinarySaveSystem::Load() {
    // Set before any of the early returns, so a load that ends with an empty table also counts and
    // a later `SceneAwake` does not repeat it.
    loaded_ = true;
    files::wait_for_background_writes();  // an earlier store's write may still be on its way
    saveDict.Clear();
    std::string path;
    try {
        path = SavePath();
    } catch (const std::exception& e) {
        eng::log::error(std::string("[JsonBinarySaveSystem] No persistent data folder: ") + e.what() +
                        "; starting with an empty save");
        return;
    }
    // Comes after the wait above, as a write still under way could otherwise lose its temporary
    // file.
    for (const std::string& leftover : files::remove_stale_temporaries(path))
        eng::log::info("[JsonBinarySaveSystem] Removed " + leftover + ", left by a write that was cut short");
    if (files::file_exists(path)) {
        // The size is checked before reading, so an oversized file is never pulled into memory. If
        // the size cannot be had, the check is skipped and the read reports the problem.
        std::error_code ec;
        if (const std::uintmax_t size = std::filesystem::file_size(path, ec); !ec && size > MaxFileBytes) {
            KeepCorruptFileAside(path, "it is " + std::to_string(size) + " bytes, more than the " +
                                           std::to_string(MaxFileBytes >> 20) + " MiB a save may have");
            return;
        }
        std::vector<std::uint8_t> bytes;
        try {
            bytes = files::read_all_bytes(path);
        } catch (const files::FileError& e) {
            KeepCorruptFileAside(path, e.reason());  // so that the next write cannot replace it
            return;
        }
        // Only a view into `bytes`, which must stay alive until the last use of `text` below.
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        eng::nrbf::decode_result decoded = useReadableSaves ? eng::nrbf::from_readable_json(text)
                                                            : eng::nrbf::decode_string_pairs(bytes);
        if (!decoded.ok()) {
            KeepCorruptFileAside(path, decoded.error->to_string());
            return;
        }
        // The readable form is meant to be read and edited by hand: it carries no checksum.
        if (!useReadableSaves)
            if (const std::string damage = TakeChecksum(decoded.pairs); !damage.empty()) {
                KeepCorruptFileAside(path, damage);
                return;
            }
        // Made before `decoded` is moved from, and only when logging is on, since it copies the
        // whole save.
        const std::string readable = logOperations ? (useReadableSaves ? std::string(text)
                                                                        : eng::nrbf::to_readable_json(decoded.pairs))
                                                   : std::string();
        try {
            // The table is replaced as a whole or not at all: without a result it stays empty, and
            // an `invalid_argument` sends the file aside like any other damage.
            std::optional<SaveTable> table = Utils::SerializableStrDict(std::move(decoded)).ToDict();
            if (table) saveDict = std::move(*table);
        } catch (const std::invalid_argument& e) {
            KeepCorruptFileAside(path, e.what());
            return;
        }
        if (logOperations) eng::log::info("load JSON:\n" + readable);
    }
    if (logOperations) eng::log::info("Load with success from " + path + "!");
}

// Common end of `Load` for a file that exists but cannot be used. Emptying the table first means
// that neither a successful nor a failed rename leaves old entries in it, and the fresh name from
// `AsideName` keeps files set aside earlier.
void JsonBinarySaveSystem::KeepCorruptFileAside(const std::string& path, const std::string& reason) {
    saveDict.Clear();
    const std::string aside = AsideName(path);
    try {
        files::rename_file(path, aside);
    } catch (const files::FileError& e) {
        eng::log::error("[JsonBinarySaveSystem] The save " + path + " cannot be read (" + reason +
                        ") and could not be kept aside: " + e.what() + "; starting with an empty save");
        return;
    }
    eng::log::error("[JsonBinarySaveSystem] The save " + path + " cannot be read (" + reason + "); it was kept as " +
                    aside + " and the game starts with an empty save");
}

// The path, the stream and the checksum pair are built in buffers the store keeps, so the
// periodic save of a running farm allocates nothing once they have grown to the table's size.
bool JsonBinarySaveSystem::WriteInBackground() {
    // Done before encoding, so that whatever it sets in the table is part of the bytes written.
    ProgressCommit::Stamp(saveDict);
    std::string& path = writePath_;
    path.clear();
    try {
        path.assign(eng::persistent_data_path());  // joined as files::join does
        if (!path.empty() && path.back() != '/') path += '/';
        path += FileName;
        if (logOperations) eng::log::info("save JSON:\n" + eng::nrbf::to_readable_json(saveDict.Pairs()));
        std::vector<std::uint8_t>& bytes = writeBytes_;
        if (useReadableSaves) {
            const std::string text = eng::nrbf::to_readable_json(saveDict.Pairs());
            bytes.assign(text.begin(), text.end());
        } else {
            writeChecksum_.first.assign(ChecksumKey);
            // Computed over the table's pairs alone and then encoded behind them as an extra last
            // pair, which is the place `TakeChecksum` demands. The pair never enters `saveDict`.
            writeChecksum_.second = Hex8(eng::nrbf::pairs_checksum(saveDict.Pairs()));
            eng::nrbf::encode_string_pairs_into(bytes, saveDict.Pairs(), std::span(&writeChecksum_, 1));
        }
        // The same limit as in `Load`: a larger file would be written now and then set aside at
        // the next start. The exception is caught just below, so nothing is handed over and
        // `changed_` keeps its value.
        if (bytes.size() > MaxFileBytes)
            throw std::length_error(path + " would be " + std::to_string(bytes.size()) + " bytes, more than the " +
                                    std::to_string(MaxFileBytes >> 20) + " MiB a save may have");
    } catch (const std::exception& e) {
        lastWriteError_ = e.what();
        eng::log::error(std::string("[JsonBinarySaveSystem] Could not write the save: ") + e.what() +
                        "; the previous save is kept");
        return false;
    }
    // The preferences flushed by `Written` go to the same writer, which puts the save first and
    // holds them back while the save's writes fail.
    files::write_in_background(
        path, std::string_view(reinterpret_cast<const char*>(writeBytes_.data()), writeBytes_.size()),
        files::WriteRank::Primary);
    // Cleared at the handover, before the bytes are known to be on disk; `CollectWriteResults`
    // sets it again if the write failed.
    changed_ = false;
    ProgressCommit::Written();
    if (logOperations) eng::log::info("Save handed to the writer for " + path);
    return true;
}

// The blocking form: it returns true only after the writer has finished and no error is left in
// `lastWriteError_`. It therefore stalls the calling thread and is used for checkpoints and
// shutdown, not for the timer.
bool JsonBinarySaveSystem::Write() {
    if (!WriteInBackground()) return false;
    files::wait_for_background_writes();
    CollectWriteResults();
    if (!lastWriteError_.empty()) return false;
    if (logOperations) eng::log::info("Save with success to " + writePath_ + "!");
    return true;
}

void JsonBinarySaveSystem::CollectWriteResults() {
    if (writePath_.empty()) return;  // nothing written yet
    const std::size_t n = files::take_background_results(writePath_, writeResults_);
    // The last result read decides `lastWriteError_`: a failure followed by a success ends with no
    // error. `changed_` stays set in that case, because a success does not clear it.
    for (std::size_t i = 0; i < n; ++i) {
        const eng::files::WriteResult& r = writeResults_[i];
        if (r.error.empty()) {
            lastWriteError_.clear();
            continue;
        }
        lastWriteError_ = r.error;
        changed_ = true;  // written again by the timer
        eng::log::error("[JsonBinarySaveSystem] Could not write the save: " + r.error + "; the previous save is kept");
    }
}

// Deletes only the file. The table in memory stays as it is, and the next write creates the file
// again from it.
void JsonBinarySaveSystem::ClearSave() {
    files::wait_for_background_writes();  // so that no pending write brings the file back
    try {
        const std::string path = SavePath();
        if (files::file_exists(path)) {
            files::delete_file(path);
            eng::log::info(path + " deleted with success!");
        } else {
            eng::log::info(path + " already deleted.");
        }
    } catch (const std::exception& e) {
        eng::log::error(std::string("[JsonBinarySaveSystem] Could not delete the save: ") + e.what());
    }
}

// Shows the file on disk, not the table, so values set since the last finished write are absent.
// In the binary form the raw bytes go into the log as text.
void JsonBinarySaveSystem::LogSaveFile() {
    try {
        const std::string path = SavePath();
        if (files::file_exists(path)) {
            eng::log::info("Save File in " + path + ":\n\n" + files::read_all_text(path) + "\n\n");
        } else {
            eng::log::info(path + " no save file found.");
        }
    } catch (const std::exception& e) {
        eng::log::error(std::string("[JsonBinarySaveSystem] Could not read the save: ") + e.what());
    }
}

}  // namespace Tarnwick::SaveSystem

WK_ASSET(Tarnwick::SaveSystem::JsonBinarySaveSystem, "Tarnwick.SaveSystem.JsonBinarySaveSystem") {
    using Tarnwick::SaveSystem::JsonBinarySaveSystem;
    f.base<Tarnwick::SaveSystem::Save>();
    // In the unit of `delta_time`, whose sum `SceneUpdate` compares with it.
    f.field("timeBetweenSaves", &JsonBinarySaveSystem::timeBetweenSaves);
    // The value set here lasts only until `SceneAwake`, which turns it off before loading.
    f.field("useReadableSaves", &JsonBinarySaveSystem::useReadableSaves);
    f.field("logOperations", &JsonBinarySaveSystem::logOperations);
}
