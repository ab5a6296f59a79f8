#pragma once
/// The preference store: typed int, float and string entries under text keys, kept in memory and
/// persisted to one file ("prefs.json") in the persistent data folder.
///
/// The file is loaded on first use. Reads never allocate or touch the disk. `flush` writes only
/// when something changed since the previous flush, and hands the write to a background thread,
/// so calling it after every change costs microseconds. Every write replaces the file atomically.
/// A corrupt file is moved aside as "prefs.json.corrupt-<timestamp>", an error naming both files
/// is logged and the store starts empty. Main thread only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng::prefs {

/// The store's file name inside the persistent data folder.
inline constexpr std::string_view file_name = "prefs.json";
/// The largest file the store reads or writes: a larger file is moved aside unread, like a corrupt
/// one, and a state that would encode larger is not written (an error is logged).
inline constexpr std::size_t max_file_bytes = 4u << 20;
/// The longest key or text stored: a longer one is refused with an error and the entry is left as
/// it was, so no single entry makes every flush rewrite megabytes.
inline constexpr std::size_t max_text_bytes = 64u << 10;

/// The int stored under `key`, or `default_value` when there is none or it has another type.
std::int32_t get_int(std::string_view key, std::int32_t default_value = 0);
/// The float stored under `key`, or `default_value` when there is none or it has another type.
float get_float(std::string_view key, float default_value = 0.0f);
/// The text stored under `key`, or `default_value` when there is none or it has another type.
std::string get_string(std::string_view key, std::string_view default_value = {});

/// Stores an int under `key`, replacing any entry of any type.
void set_int(std::string_view key, std::int32_t value);
/// Stores a float under `key`, replacing any entry of any type.
void set_float(std::string_view key, float value);
/// Stores text under `key`, replacing any entry of any type.
void set_string(std::string_view key, std::string_view value);

/// Every stored key, sorted.
std::vector<std::string> keys();

/// True when an entry of any type is stored under `key`.
bool has_key(std::string_view key);
/// Removes the entry under `key`, if any.
void delete_key(std::string_view key);
/// Removes every entry.
void delete_all();

/// Persists the entries if anything changed since the last flush. Returns at once: the file is
/// written by a background thread, the newest state winning over states not yet written. A failed
/// write is logged as an error (once, until a write succeeds) and retried on the next flush.
void flush();

/// Blocks until every flushed state is on disk, then logs any write failure. For orderly shutdown
/// (after `flush`) and tests. Process exit also waits for a pending write.
void wait_until_written();

/// Why the last finished write failed (the file and the operating system's reason), or an empty
/// string when it succeeded or none was made. After `wait_until_written`, the state of the file.
std::string write_error();

/// The file the store reads and writes: "prefs.json" in the persistent data folder as it was when
/// the store loaded (loads the store).
const std::string& file_path();

}  // namespace eng::prefs
