#include "engine/analytics/json_lines_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace eng::analytics {
namespace {

using Json = nlohmann::ordered_json;

Json to_json(const Value& v) {
    return std::visit([](const auto& x) { return Json(x); }, v);
}

std::string line_of(double time, std::string_view event, std::span<const Param> params) {
    Json params_json = Json::object();
    for (const Param& p : params) params_json[p.name] = to_json(p.value);
    Json line = Json::object();
    line["t"] = time;
    line["event"] = event;
    line["params"] = std::move(params_json);
    return line.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

JsonLinesFile::JsonLinesFile(std::string path) : path_(std::move(path)) {}

JsonLinesFile::~JsonLinesFile() {
    if (fd_ >= 0) ::close(fd_);
}

void JsonLinesFile::fail(const std::string& what) {
    if (!failed_) log::error("[Analytics] " + what + "; events are not recorded there");
    failed_ = true;
}

bool JsonLinesFile::open() {
    if (fd_ >= 0) return true;
    if (failed_) return false;
    try {
        files::create_folders(files::parent_folder(path_));
    } catch (const files::FileError& e) {
        fail(e.what());
        return false;
    }
    fd_ = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        fail("cannot open " + path_ + ": " + std::strerror(errno));
        return false;
    }
    repair_tail();
    return true;
}

void JsonLinesFile::repair_tail() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || st.st_size == 0) return;
    // Walk back to the last newline; the bytes after it are a line's blank lead-in (kept: the next
    // line completes it) or a torn line (cut off).
    const off_t size = st.st_size;
    off_t end = size;
    bool torn = false;
    std::vector<char> chunk(page);
    for (bool found = false; end > 0 && !found;) {
        const off_t from = end > static_cast<off_t>(page) ? end - static_cast<off_t>(page) : 0;
        const ssize_t n = ::pread(fd_, chunk.data(), static_cast<std::size_t>(end - from), from);
        if (n <= 0) return;
        off_t i = n;
        while (i > 0 && chunk[static_cast<std::size_t>(i - 1)] != '\n') torn |= !blank(chunk[static_cast<std::size_t>(--i)]);
        found = i > 0;
        end = from + i;
    }
    if (!torn) return;
    if (::ftruncate(fd_, end) != 0) {
        fail("cannot cut the torn last line of " + path_ + ": " + std::strerror(errno));
        ::close(fd_);
        fd_ = -1;
        return;
    }
    log::warning("[Analytics] " + path_ + " ended in a torn line (" + std::to_string(size - end) +
                 " bytes); it was cut off");
}

void JsonLinesFile::append(const std::string& line) {
    if (!open()) return;
    if (line.size() > page) {
        log::error("[Analytics] an event line of " + std::to_string(line.size()) + " bytes is longer than " +
                   std::to_string(page) + " and was not recorded: " + line.substr(0, 80) + "...");
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        fail("cannot read the size of " + path_ + ": " + std::strerror(errno));
        return;
    }
    const std::size_t in_page = static_cast<std::size_t>(st.st_size) % page;
    const std::size_t lead = in_page + line.size() > page ? page - in_page : 0;
    out_.assign(lead, ' ');
    out_ += line;
    const char* p = out_.data();
    std::size_t left = out_.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            log::error("[Analytics] cannot write " + path_ + ": " + std::strerror(errno));
            return;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void JsonLinesFile::start(double time) { append(line_of(time, "session_start", {})); }

void JsonLinesFile::end(double time) {
    append(line_of(time, "session_end", {}));
    if (fd_ >= 0) ::fdatasync(fd_);
}

void JsonLinesFile::send(const Record& record) { append(line_of(record.time, record.name, record.params)); }

}  // namespace eng::analytics
