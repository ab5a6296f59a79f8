#pragma once
// Private to the preference store: the background thread that writes its file.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng::prefs::detail {

/// The outcome of one finished write.
struct WriteResult {
    std::string path;
    std::string error;  // empty on success
};

/// Hands the text in `bytes` to the writer thread for an atomic write to `path`; `bytes` gets back
/// a spare buffer (its content unspecified), so a caller keeping it allocates nothing per write. A
/// newer submission for the same path replaces one not yet started. During process exit, after the
/// thread is gone, the write happens at once on the calling thread.
void submit_write(std::string_view path, std::string& bytes);

/// Blocks until no write is pending or running.
void wait_for_writes();

/// The results of writes finished since the last call, oldest first, put into the first slots of
/// `into` (grown when needed, never shrunk: its strings keep their buffers); their number.
std::size_t take_write_results(std::vector<WriteResult>& into);

}  // namespace eng::prefs::detail
