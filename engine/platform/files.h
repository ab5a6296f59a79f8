#pragma once
/// Whole-file reads and writes, path helpers and the crash-safe atomic replace.
///
/// Error style: every operation that touches the file system throws `files::FileError` when the
/// operating system refuses it. The error carries the path and the operating system's reason, and
/// its `what()` reads "<operation> <path>: <reason>". Queries (`file_exists`) never throw.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace eng::files {

/// A file operation the operating system refused.
class FileError : public std::runtime_error {
public:
    /// `operation` is a verb such as "read"; `reason` is the operating system's explanation.
    FileError(std::string_view operation, std::string path, std::string reason);
    /// The path the operation was applied to.
    const std::string& path() const { return path_; }
    /// The operating system's explanation, e.g. "No such file or directory".
    const std::string& reason() const { return reason_; }

private:
    std::string path_;
    std::string reason_;
};

/// `base` and `name` joined with one '/'; an absolute `name` replaces `base`, an empty part is
/// left out.
std::string join(std::string_view base, std::string_view name);

/// The folder part of `path` ("a/b/c.txt" -> "a/b"; "c.txt" -> ".").
std::string parent_folder(std::string_view path);

/// True when a regular file (or a link to one) exists at `path`. Never throws.
bool file_exists(std::string_view path);

/// True when a folder exists at `path`. Never throws.
bool folder_exists(std::string_view path);

/// Every byte of the file. Throws `FileError` when it cannot be opened or read.
std::vector<std::uint8_t> read_all_bytes(std::string_view path);

/// The file's content as text, byte for byte (no decoding, no line-ending changes).
std::string read_all_text(std::string_view path);

/// Replaces the file's content in place (created when missing). Not crash-safe: a crash while
/// writing can leave a partial file; use `write_file_atomic` where that matters.
void write_all_bytes(std::string_view path, std::span<const std::uint8_t> bytes);

/// `write_all_bytes` for text.
void write_all_text(std::string_view path, std::string_view text);

/// Replaces the file so that a crash at any moment leaves either the complete old file or the
/// complete new one: writes a temporary file "<file>.tmp-<pid>-<n>" in the same folder, flushes it
/// to the device, renames it over the file and flushes the folder. A symbolic link is written
/// through: the file it leads to is replaced and the link stays. Only regular files are replaced:
/// a device, pipe, socket or folder at the path is refused. On failure the temporary file is
/// removed, the old file is untouched, and `FileError` is thrown.
void write_file_atomic(std::string_view path, std::span<const std::uint8_t> bytes);

/// `write_file_atomic` for text.
void write_file_atomic(std::string_view path, std::string_view text);

/// Removes the temporary files that `write_file_atomic` of `path` left behind when its process was
/// killed mid-write: "<file>.tmp-<pid>-<n>" beside the file (links followed) whose process no
/// longer runs. Files of this process and of running ones are left alone. Returns the paths
/// removed. Never throws.
std::vector<std::string> remove_stale_temporaries(std::string_view path);

/// The path a chain of symbolic links at `path` ends in (relative targets taken from the link's
/// folder; at most 40 links); `path` itself when it is no link or does not exist.
std::string resolve_links(std::string_view path);

/// Deletes the file. Returns false when there was none; throws `FileError` on other failures.
bool delete_file(std::string_view path);

/// Renames `from` to `to`, replacing a file at `to`. Both must be on the same file system.
void rename_file(std::string_view from, std::string_view to);

/// Creates the folder and its missing parents; nothing when it exists already.
void create_folders(std::string_view path);

}  // namespace eng::files
