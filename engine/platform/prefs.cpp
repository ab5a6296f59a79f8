/*
 * Holds preferences (integers, floats and strings by key) in memory and saves them as one file
 * through a background writer. Reading or changing a preference goes through `store()`, which
 * loads the file on first use; changes set `dirty`, and `flush` encodes the whole map and queues
 * it. Outcomes arrive later and are picked up by `flush`, `wait_until_written` and `write_error`;
 * a failure sets `dirty` again so that the next `flush` retries. The encoder depends on which keys
 * exist and on their types, so code that alters either must call `invalidate`, while a new value
 * of the same type needs no such call.
 */
#include "engine/platform/prefs.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <exception>
#include <type_traits>

#include "engine/platform/data_folder.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/prefs_codec.h"
#include "engine/platform/background_writer.h"
#include "engine/platform/static_registry.h"

namespace eng::prefs {
namespace {

using detail::Map;
using detail::Value;

struct Store {
    bool loaded = false;
    bool dirty = false;           // changed since the last flush
    bool write_failing = false;   // the last write failed and was logged
    std::string write_error;      // why the last finished write failed; empty when it succeeded
    std::string path;
    Map entries;
    detail::Encoder encoder;      // told of every added, removed or retyped key
    // Kept between flushes, so writing the file again allocates nothing.
    std::string text;
    std::vector<files::WriteResult> results;
};

// Gives the state without loading it. The reset is registered once, while the static is being
// built, and puts a blank `Store` in place so that the next `store()` loads again. It calls
// `raw_store` itself, so it must not run before that construction is done.
Store& raw_store() {
    static Store s = [] {
        static_registry::add([] {
            // Pending writes land first, so the next use reads what this state flushed.
            files::wait_for_background_writes();
            std::vector<files::WriteResult> dropped;
            // Outcomes of the old state's writes are taken and thrown away, so the fresh store
            // does not report them as its own.
            files::take_background_results(raw_store().path, dropped);
            raw_store() = Store{};
        });
        return Store{};
    }();
    return s;
}

// UTC, to the second, so two calls can return the same text; `move_aside` allows for that.
std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &utc);
    return buf;
}

// Moves a corrupt file out of the way under a name no earlier corrupt file has.
void move_aside(const std::string& path, const std::string& problem) {
    std::string aside = path + ".corrupt-" + timestamp();
    // If the name is taken, "-2", "-3" and so on are tried until one is free.
    for (int n = 2; files::file_exists(aside); ++n) aside = path + ".corrupt-" + timestamp() + "-" + std::to_string(n);
    try {
        files::rename_file(path, aside);
        log::error("[prefs] " + path + " is corrupt (" + problem + "); moved it to " + aside +
                   " and started with no preferences");
    } catch (const files::FileError& e) {
        log::error("[prefs] " + path + " is corrupt (" + problem + ") and could not be moved to " + aside +
                   " (" + e.reason() + "); started with no preferences");
    }
}

void load(Store& s) {
    // Set first, so that each early return below leaves an empty but usable store and the load is
    // not repeated on every access.
    s.loaded = true;
    // A write from an earlier state of the store may still be on its way to this file.
    files::wait_for_background_writes();
    try {
        s.path = files::join(persistent_data_path(), file_name);
    } catch (const files::FileError& e) {
        // A path is still needed, because `flush` and `file_path` use it even when loading stopped
        // here.
        s.path = files::join(default_persistent_data_path(), file_name);
        log::error(std::string("[prefs] no data folder: ") + e.what() + "; started with no preferences");
        return;
    }
    for (const std::string& leftover : files::remove_stale_temporaries(s.path))
        log::info("[prefs] removed " + leftover + ", left by a write that was cut short");
    // Having no file yet is normal, so nothing is logged.
    if (!files::file_exists(s.path)) return;
    std::error_code ec;
    // The size is tested before the content is read into memory. If it cannot be determined, the
    // read goes ahead and reports its own error.
    if (const auto size = std::filesystem::file_size(s.path, ec); !ec && size > max_file_bytes) {
        move_aside(s.path, "it is " + std::to_string(size) + " bytes, more than the " +
                               std::to_string(max_file_bytes >> 20) + " MiB the store reads");
        return;
    }
    std::string text;
    try {
        text = files::read_all_text(s.path);
    } catch (const files::FileError& e) {
        // A file that cannot be read is left where it is, unlike one that is too large or does not
        // decode.
        log::error(std::string("[prefs] ") + e.what() + "; started with no preferences");
        return;
    }
    try {
        s.entries = detail::decode(text);
        s.encoder.invalidate();
    } catch (const std::exception& e) {
        s.entries.clear();
        move_aside(s.path, e.what());
    }
}

// `flush`, `wait_until_written` and `write_error` use `raw_store` instead, so they do not trigger
// a load.
Store& store() {
    Store& s = raw_store();
    if (!s.loaded) load(s);
    return s;
}

// Logs finished write failures (the first of a run of them) and marks the store for a retry.
void collect_write_results(Store& s) {
    const std::size_t n = files::take_background_results(s.path, s.results);
    for (std::size_t i = 0; i < n; ++i) {
        const files::WriteResult& r = s.results[i];
        // Later results overwrite earlier ones, so a success after a failure clears the message.
        s.write_error = r.error;
        if (r.error.empty()) {
            s.write_failing = false;
            continue;
        }
        if (!s.write_failing) log::error("[prefs] preferences not saved: " + r.error);
        s.write_failing = true;
        // The failed write had already cleared the flag in `flush`; without this the changes would
        // wait in memory until another edit.
        s.dirty = true;
    }
}

// Null both for a missing key and for one stored under another type, so `get_int` on a float entry
// yields the default and nothing is converted. The pointer refers into the map and must be used
// before the entry changes.
template <class T>
const T* find(std::string_view key) {
    Store& s = store();
    auto it = s.entries.find(key);
    return it == s.entries.end() ? nullptr : std::get_if<T>(&it->second);
}

// Keys and texts past `max_text_bytes` are refused, naming the key (cut short) and the size.
bool too_long(std::string_view key, std::size_t text_size) {
    // One comparison covers key and text; a length of exactly `max_text_bytes` is accepted.
    const std::size_t longest = std::max(key.size(), text_size);
    if (longest <= max_text_bytes) return false;
    log::error("[prefs] \"" + std::string(key.substr(0, 64)) + (key.size() > 64 ? "…" : "") + "\": " +
               std::to_string(longest) + " bytes, more than the " + std::to_string(max_text_bytes >> 10) +
               " KiB a key or text may have; not stored");
    return true;
}

// Inserts or replaces an entry, marking the store dirty only when something really changes. The
// length check precedes `store()`, so a refused value does not even cause a load.
template <class T>
void put(std::string_view key, T&& value) {
    if constexpr (std::is_same_v<std::decay_t<T>, std::string>) {
        if (too_long(key, value.size())) return;
    } else {
        if (too_long(key, 0)) return;
    }
    Store& s = store();
    auto it = s.entries.find(key);
    if (it == s.entries.end()) {
        s.entries.emplace(std::string(key), Value(std::forward<T>(value)));
        s.encoder.invalidate();
        s.dirty = true;
        return;
    }
    // Unchanged values leave the store clean, so a flush after them costs nothing.
    using Stored = std::decay_t<T>;
    if (const auto* old = std::get_if<Stored>(&it->second)) {
        // Floats are compared by their bits: storing the same NaN again is no change, though NaN
        // never equals itself, and replacing 0.0 by -0.0 is one.
        if constexpr (std::is_same_v<Stored, float>) {
            if (std::memcmp(old, &value, sizeof(float)) == 0) return;
        } else if (*old == value) {
            return;
        }
    } else {
        s.encoder.invalidate();  // the entry moves to another section
    }
    // Replaces the value whatever its type was, so a key has a single entry: `set_int` on a string
    // key discards the string.
    it->second.template emplace<Stored>(std::forward<T>(value));
    s.dirty = true;
}

}  // namespace

std::int32_t get_int(std::string_view key, std::int32_t default_value) {
    const auto* v = find<std::int32_t>(key);
    return v ? *v : default_value;
}

float get_float(std::string_view key, float default_value) {
    const auto* v = find<float>(key);
    return v ? *v : default_value;
}

std::string get_string(std::string_view key, std::string_view default_value) {
    const auto* v = find<std::string>(key);
    return v ? *v : std::string(default_value);
}

void set_int(std::string_view key, std::int32_t value) { put(key, value); }
void set_float(std::string_view key, float value) { put(key, value); }
void set_string(std::string_view key, std::string_view value) { put(key, std::string(value)); }

std::vector<std::string> keys() {
    std::vector<std::string> out;
    for (const auto& [key, value] : store().entries) out.push_back(key);
    // Sorted so that callers do not depend on the map's own order; the comparison is by bytes.
    std::sort(out.begin(), out.end());
    return out;
}

bool has_key(std::string_view key) {
    Store& s = store();
    return s.entries.find(key) != s.entries.end();
}

// Affects memory alone until the next `flush`. A missing key leaves the store clean, so it causes
// no write.
void delete_key(std::string_view key) {
    Store& s = store();
    auto it = s.entries.find(key);
    if (it == s.entries.end()) return;
    s.entries.erase(it);
    s.encoder.invalidate();
    s.dirty = true;
}

void delete_all() {
    Store& s = store();
    // Clearing an empty store is no change and must not cause a write.
    if (s.entries.empty()) return;
    s.entries.clear();
    s.encoder.invalidate();
    s.dirty = true;
}

void flush() {
    Store& s = raw_store();
    if (!s.loaded) return;  // never used: nothing to write
    // Comes before the `dirty` test because a failed earlier write sets that flag, which lets this
    // call retry even when no preference has changed since.
    collect_write_results(s);
    if (!s.dirty) return;
    // Cleared when the text is handed over, not when it reaches the disk; the size check below and
    // `collect_write_results` set it again on failure.
    s.dirty = false;
    std::string bad_key;
    std::string& text = s.text;
    s.encoder.encode_into(text, s.entries, &bad_key);
    if (text.size() > max_file_bytes) {
        // Nothing is queued, so this path records the failure itself. The store stays dirty and
        // each further `flush` encodes and measures again, but only the first failure of a run is
        // logged.
        if (!s.write_failing)
            log::error("[prefs] preferences not saved: " + std::to_string(s.entries.size()) + " entries make " +
                       std::to_string(text.size()) + " bytes, more than the " + std::to_string(max_file_bytes >> 20) +
                       " MiB of " + s.path);
        s.write_failing = true;
        s.write_error = s.path + ": " + std::to_string(text.size()) + " bytes, more than the store writes";
        s.dirty = true;
        return;
    }
    if (!bad_key.empty()) log::warning("[prefs] key or text of \"" + bad_key + "\" is not valid UTF-8; saved with replacement characters");
    // Does not report the outcome here; a failure shows up when results are next collected.
    files::write_in_background(s.path, text, files::WriteRank::Secondary);
}

// Collecting after the wait brings `write_error` up to date, and a failure found here leaves the
// store dirty for another `flush`.
void wait_until_written() {
    files::wait_for_background_writes();
    collect_write_results(raw_store());
}

// Goes through `store()` because loading is what fills in the path.
const std::string& file_path() { return store().path; }

// Does not wait, so a write still under way is not reflected; call `wait_until_written` first for
// the final outcome.
std::string write_error() {
    Store& s = raw_store();
    collect_write_results(s);
    return s.write_error;
}

}  // namespace eng::prefs
