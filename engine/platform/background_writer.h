#pragma once
/// One background thread that writes files atomically (`write_file_atomic`), so the main thread
/// never waits for the disk. The preference store and the save store hand it their files.
///
/// - A newer state for a path replaces one not yet started: only the newest is written.
/// - After a round of writes the thread waits `min_gap` of real time before the next round, so a
///   store flushed many times a second (a game run far faster than real time) writes its newest
///   state a few times a second instead of every time. A write handed over after a quiet spell
///   starts at once; `wait_for_background_writes` and process exit skip the wait.
/// - In each round the `Primary` files are written before the `Secondary` ones, and while the last
///   `Primary` write failed no `Secondary` one is written, not even at process exit. The save store
///   writes its file as `Primary` and the preference store as `Secondary`: the preferences on disk
///   never carry a commit the save on disk lacks (see persistence/progress_commit.h).
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng::files {

enum class WriteRank { Primary, Secondary };

/// The outcome of one finished write.
struct WriteResult {
    std::string path;
    std::string error;  // empty on success
};

/// The shortest real time between two rounds of writes.
inline constexpr std::chrono::milliseconds min_gap{100};

/// Hands a copy of `bytes` to the writer thread for an atomic write to `path`. The writer keeps its
/// buffers, so once they have grown to the files' sizes a write allocates nothing. During process
/// exit, after the thread is gone, the write happens at once on the calling thread.
void write_in_background(std::string_view path, std::string_view bytes, WriteRank rank);

/// Blocks until no write is pending or running.
void wait_for_background_writes();

/// Blocks until no `Primary` write is pending or running (the `Secondary` ones may still be).
void wait_for_primary_writes();

/// The results of the writes to `path` finished since the last call, oldest first, put into the
/// first slots of `into` (grown when needed, never shrunk: its strings keep their buffers); their
/// number.
std::size_t take_background_results(std::string_view path, std::vector<WriteResult>& into);

}  // namespace eng::files
