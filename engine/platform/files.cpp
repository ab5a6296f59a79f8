/*
 * Wraps POSIX file calls so that interrupted opens, reads and writes are retried and refusals
 * become exceptions with a path and a reason. Both whole-file reads share one template, and the
 * text writers hand their bytes to the byte writers. The atomic replace writes a temporary file
 * beside the real target and renames it into place. The cleanup of stale temporaries parses the
 * names built there, so the two must change together.
 */
#include "engine/platform/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace eng::files {
namespace {

std::string os_reason(int error) { return std::strerror(error); }

[[noreturn]] void fail(std::string_view operation, std::string_view path, int error) {
    throw FileError(operation, std::string(path), os_reason(error));
}

// Closes a descriptor on every path out of a scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the error a close can carry (a deferred write failure).
    int close_now() {
        int r = ::close(fd_);
        // Marks the descriptor as gone, so the destructor does not close a number that may by then
        // belong to another file.
        fd_ = -1;
        return r == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// The close-on-exec flag keeps the descriptor from leaking into programs this process starts.
int open_retrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes everything or returns the errno of the failure.
int write_fully(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A write may accept only part of the data, so the loop goes on from the first byte not
        // yet taken.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

template <class Buffer>
Buffer read_whole(std::string_view path) {
    std::string p(path);
    Fd fd(open_retrying(p.c_str(), O_RDONLY));
    if (fd.get() < 0) fail("read", path, errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) fail("read", path, errno);
    // Opening a folder for reading succeeds on Linux, so it is refused here by name before any
    // read.
    if (S_ISDIR(st.st_mode)) fail("read", path, EISDIR);
    Buffer out;
    out.reserve(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0);
    // Read until end of file: the size is only a hint (special files report 0).
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("read", path, errno);
        }
        if (n == 0) break;
        out.insert(out.end(), chunk, chunk + n);
    }
    return out;
}

std::span<const std::uint8_t> as_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Shared by all threads; each atomic write takes the next number for its temporary file's name.
std::atomic<std::uint64_t> temp_counter{0};

}  // namespace

// The base class is built first, so the message uses the path and reason before they are moved
// into the members.
FileError::FileError(std::string_view operation, std::string path, std::string reason)
    : std::runtime_error(std::string(operation) + " " + path + ": " + reason),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

std::string join(std::string_view base, std::string_view name) {
    if (base.empty()) return std::string(name);
    if (name.empty()) return std::string(base);
    if (name.front() == '/') return std::string(name);
    std::string out(base);
    if (out.back() != '/') out += '/';
    out += name;
    return out;
}

std::string parent_folder(std::string_view path) {
    // Only the text after the last slash is dropped, so "a/b/" gives "a/b" and "/a" gives "/".
    auto slash = path.find_last_of('/');
    if (slash == std::string_view::npos) return ".";
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

bool file_exists(std::string_view path) {
    struct stat st {};
    return ::stat(std::string(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool folder_exists(std::string_view path) {
    struct stat st {};
    return ::stat(std::string(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::uint8_t> read_all_bytes(std::string_view path) {
    return read_whole<std::vector<std::uint8_t>>(path);
}

std::string read_all_text(std::string_view path) { return read_whole<std::string>(path); }

void write_all_bytes(std::string_view path, std::span<const std::uint8_t> bytes) {
    std::string p(path);
    Fd fd(open_retrying(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
    if (fd.get() < 0) fail("write", path, errno);
    if (int e = write_fully(fd.get(), bytes.data(), bytes.size())) fail("write", path, e);
    // The explicit close lets a late write error reach the caller; the destructor would drop it.
    if (int e = fd.close_now()) fail("write", path, e);
}

void write_all_text(std::string_view path, std::string_view text) { write_all_bytes(path, as_bytes(text)); }

namespace {
// `resolve_links` into `current`, whose buffer is reused (no allocation when `path` is no link).
void resolve_links_into(std::string& current, std::string_view path) {
    current.assign(path);
    // The limit ends a cycle of links, in which case the path reached so far is the result.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return;
        // Some special links report a size of 0, so a buffer of 256 bytes is used for them.
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n < 0) return;
        link.resize(static_cast<std::size_t>(n));
        // A relative target counts from the link's own folder: "a/b" pointing to "../c" becomes
        // "a/../c".
        current = link.front() == '/' ? link : join(parent_folder(current), link);
    }
}

// `parent_folder` into `out`, whose buffer is reused.
void parent_folder_into(std::string& out, std::string_view path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string_view::npos) out.assign(".");
    else if (slash == 0) out.assign("/");
    else out.assign(path.substr(0, slash));
}

void append_number(std::string& out, std::uint64_t value) {
    // The largest 64-bit value has 20 digits, so the conversion cannot run out of room.
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}
}  // namespace

std::string resolve_links(std::string_view path) {
    std::string current;
    resolve_links_into(current, path);
    return current;
}

std::vector<std::string> remove_stale_temporaries(std::string_view path) {
    std::vector<std::string> removed;
    const std::string target = resolve_links(path);
    const std::string folder = parent_folder(target);
    // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, so the whole name is
    // kept.
    const std::string prefix = target.substr(target.find_last_of('/') + 1) + ".tmp-";
    std::error_code ec;
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // "<pid>-<n>": a process that is gone cannot finish its write.
        const std::string rest = name.substr(prefix.size());
        char* end = nullptr;
        const long pid = std::strtol(rest.c_str(), &end, 10);
        // Needs a positive number followed by a dash. Zero and negative values would make kill
        // address process groups.
        if (end == rest.c_str() || *end != '-' || pid <= 0) continue;
        // Signal 0 sends nothing and only tests whether the process exists. EPERM means it exists
        // but belongs to another user, so its file stays.
        if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;
        if (std::filesystem::remove(entry.path(), ec)) removed.push_back(entry.path().string());
    }
    return removed;
}

void write_file_atomic(std::string_view path, std::span<const std::uint8_t> bytes) {
    // The paths are built in buffers kept per thread: a periodic save allocates nothing here.
    thread_local std::string target, temp, folder;
    resolve_links_into(target, path);
    struct stat existing {};
    // A missing target passes this check, and the rename then creates it.
    if (::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        throw FileError("replace", std::string(path),
                        S_ISDIR(existing.st_mode) ? "is a folder, not a file"
                                                  : "is not a regular file (a device, pipe or socket is never replaced)");
    // Unique per process and call, so concurrent writers never share a temporary file.
    temp.assign(target).append(".tmp-");
    append_number(temp, static_cast<std::uint64_t>(::getpid()));
    temp.append("-");
    append_number(temp, temp_counter.fetch_add(1));
    // O_EXCL makes the open fail if the name is already taken, so a file left by an earlier
    // process with the same id is not overwritten.
    Fd fd(open_retrying(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644));
    if (fd.get() < 0) fail("write", temp, errno);

    // Takes the error by value, since the close and unlink below may change errno before it is
    // reported.
    auto abandon = [&](int error) {
        fd.close_now();
        ::unlink(temp.c_str());
        fail("write", temp, error);
    };
    if (int e = write_fully(fd.get(), bytes.data(), bytes.size())) abandon(e);
    // The data must be on the device before the rename; otherwise a crash could leave the new name
    // on an incomplete file.
    if (::fsync(fd.get()) != 0) abandon(errno);
    // The descriptor is already closed here, so this branch cleans up by itself instead of calling
    // abandon, which would close it again.
    if (int e = fd.close_now()) {
        ::unlink(temp.c_str());
        fail("write", temp, e);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int e = errno;
        ::unlink(temp.c_str());
        fail("replace", target, e);
    }
    // The rename is durable only once the folder entry is on the device.
    parent_folder_into(folder, target);
    Fd dir(open_retrying(folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (dir.get() < 0) fail("sync folder", folder, errno);
    // EINVAL is tolerated because some file systems do not support syncing a folder.
    if (::fsync(dir.get()) != 0 && errno != EINVAL) fail("sync folder", folder, errno);
}

void write_file_atomic(std::string_view path, std::string_view text) { write_file_atomic(path, as_bytes(text)); }

bool delete_file(std::string_view path) {
    std::string p(path);
    if (::unlink(p.c_str()) == 0) return true;
    // A file that is already missing is a normal result, not an error.
    if (errno == ENOENT) return false;
    fail("delete", path, errno);
}

void rename_file(std::string_view from, std::string_view to) {
    std::string f(from), t(to);
    // The message reads "rename a to b: reason", and the error's path is the destination.
    if (::rename(f.c_str(), t.c_str()) != 0) fail("rename " + f + " to", t, errno);
}

void create_folders(std::string_view path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path), ec);
    if (ec) throw FileError("create folder", std::string(path), ec.message());
    // Confirms that the path really is a folder, in case something else by that name was accepted
    // without an error.
    if (!folder_exists(path)) fail("create folder", path, ENOTDIR);
}

}  // namespace eng::files
