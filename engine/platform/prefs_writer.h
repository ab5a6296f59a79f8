#pragma once
// Private to the preference store: the background thread that writes its file.
#include <string>
#include <vector>

namespace eng::prefs::detail {

/// The outcome of one finished write.
struct WriteResult {
    std::string path;
    std::string error;  // empty on success
};

/// Hands `bytes` to the writer thread for an atomic write to `path`. A newer submission for the
/// same path replaces one not yet started. During process exit, after the thread is gone, the
/// write happens at once on the calling thread.
void submit_write(std::string path, std::string bytes);

/// Blocks until no write is pending or running.
void wait_for_writes();

/// The results of writes finished since the last call, oldest first.
std::vector<WriteResult> take_write_results();

}  // namespace eng::prefs::detail
