/*
 * Appends analytics events to a file, one JSON object per line. The calls start, end and send
 * format their line with line_of into the reused line_ buffer and pass it to append, which opens
 * the file on first use. Opening also cuts off a last line left unfinished by an earlier run. Each
 * line is padded with leading blanks where needed, so that it doesn't cross a page boundary. The
 * flag failed_ stops further attempts to open the file and repeats of the message.
 */
#include "engine/analytics/json_lines_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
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

// The line as the JSON library writes it, for text that is not valid UTF-8 (its replacement
// characters are the library's).
std::string library_line_of(double time, std::string_view event, std::span<const Param> params) {
    Json params_json = Json::object();
    // Assigning by key keeps a repeated name at its first place with its last value, which matches
    // the loop in line_of.
    for (const Param& p : params) params_json[p.name] = to_json(p.value);
    Json line = Json::object();
    line["t"] = time;
    line["event"] = event;
    line["params"] = std::move(params_json);
    // An indent of -1 keeps the object on one line, and the replace handler puts a replacement
    // character where dump would otherwise throw on invalid bytes.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';
}

bool valid_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t n = 0;
        std::uint32_t code = 0;
        if (c < 0x80) { ++i; continue; }
        // Here n is the number of continuation bytes the lead byte announces, and code starts with
        // its payload bits. The bytes E2 82 AC give n = 2 and code 0x2, then 0x82, then 0x20AC. A
        // stray continuation byte matches no case and is refused.
        if ((c & 0xE0) == 0xC0) n = 1, code = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) n = 2, code = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) n = 3, code = c & 0x07;
        else return false;
        // The bytes left include the lead byte, so n or fewer means at least one continuation byte
        // is absent; without this test the loop would read past the text.
        if (text.size() - i <= n) return false;  // cut short
        for (std::size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            code = (code << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are invalid.
        if ((n == 1 && code < 0x80) || (n == 2 && code < 0x800) || (n == 3 && code < 0x10000) || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

// A JSON string of valid UTF-8 text, escaped as the library escapes it (non-ASCII kept as is).
void put_string(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        // A plain char may be signed; bytes from 0x80 up would then be negative and pass the c <
        // 0x20 test below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 0xF];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

void put_number(std::string& out, double value) {
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char digits[64];
    // The JSON library's own conversion, so a number reads the same on both paths of line_of. It
    // writes no terminator; the returned end gives the length.
    const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, static_cast<std::size_t>(end - digits));
}

void put_value(std::string& out, const Value& value) {
    if (const bool* b = std::get_if<bool>(&value)) out += *b ? "true" : "false";
    else if (const std::int64_t* i = std::get_if<std::int64_t>(&value)) {
        // The longest value, the smallest 64-bit integer, takes 20 characters with its sign, so
        // the conversion can't run out of room.
        char digits[24];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, *i).ptr);
    } else if (const double* d = std::get_if<double>(&value)) put_number(out, *d);
    else put_string(out, std::get<std::string>(value));
}

// `{"t":…,"event":…,"params":{…}}` and a newline, written into `out` (whose buffer is kept, so a
// record costs no allocation). A name given twice keeps its first place and takes the last value,
// as a JSON object does.
const std::string& line_of(std::string& out, double time, std::string_view event, std::span<const Param> params) {
    bool utf8 = valid_utf8(event);
    for (const Param& p : params) {
        utf8 = utf8 && valid_utf8(p.name);
        if (const std::string* text = std::get_if<std::string>(&p.value)) utf8 = utf8 && valid_utf8(*text);
    }
    // One invalid name or text sends the whole line through the library.
    if (!utf8) {
        out = library_line_of(time, event, params);
        return out;
    }
    out.clear();
    out += "{\"t\":";
    put_number(out, time);
    out += ",\"event\":";
    put_string(out, event);
    out += ",\"params\":{";
    bool first = true;
    for (std::size_t i = 0; i < params.size(); ++i) {
        // For a=1, b=2, a=3 the first a finds the later value 3, b is written as 2 and the second
        // a is skipped, giving {"a":3,"b":2}.
        bool seen = false;
        for (std::size_t j = 0; j < i && !seen; ++j) seen = params[j].name == params[i].name;
        if (seen) continue;
        const Param* last = &params[i];
        for (std::size_t j = i + 1; j < params.size(); ++j)
            if (params[j].name == params[i].name) last = &params[j];
        if (!first) out += ',';
        first = false;
        put_string(out, params[i].name);
        out += ':';
        put_value(out, last->value);
    }
    out += "}}\n";
    return out;
}

// Newline is left out on purpose of the walk in repair_tail, which looks for it as the end of a
// line.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

// Touches no file; the first append opens it.
JsonLinesFile::JsonLinesFile(std::string path) : path_(std::move(path)) {}

JsonLinesFile::~JsonLinesFile() {
    if (fd_ >= 0) ::close(fd_);
}

void JsonLinesFile::fail(const std::string& what) {
    if (!failed_) log::error("[Analytics] " + what + "; events are not recorded there");
    failed_ = true;
}

bool JsonLinesFile::open() {
    // Tested before failed_, so a file that is already open stays in use after a failure was
    // noted.
    if (fd_ >= 0) return true;
    if (failed_) return false;
    try {
        files::create_folders(files::parent_folder(path_));
    } catch (const files::FileError& e) {
        fail(e.what());
        return false;
    }
    // Append mode puts each write at the current end of the file, also after a cut; read access is
    // needed by repair_tail.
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
    // Each round reads up to a page before end, then moves end to just after the newline found, or
    // to the start of the chunk if there is none. In a 100-byte file whose last newline is byte
    // 89, counted from 0, end becomes 90 and any non-blank byte after it marks 10 bytes as torn.
    // Without a newline end reaches 0.
    for (bool found = false; end > 0 && !found;) {
        const off_t from = end > static_cast<off_t>(page) ? end - static_cast<off_t>(page) : 0;
        const ssize_t n = ::pread(fd_, chunk.data(), static_cast<std::size_t>(end - from), from);
        // A failed read leaves the file as it was.
        if (n <= 0) return;
        off_t i = n;
        while (i > 0 && chunk[static_cast<std::size_t>(i - 1)] != '\n') torn |= !blank(chunk[static_cast<std::size_t>(--i)]);
        found = i > 0;
        end = from + i;
    }
    if (!torn) return;
    if (::ftruncate(fd_, end) != 0) {
        // Appending now would join the next line to the torn one, so the file is closed, and
        // failed_ keeps it from being opened again.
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
    // Such a line would cross a page boundary wherever it started. It is dropped alone; later
    // events are still recorded.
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
    // If a page were 4096 bytes and 4000 of it used, a 200-byte line would get 96 blanks and start
    // on the next page, while a 96-byte line would fit exactly and get none. JSON readers skip
    // blanks before a value.
    const std::size_t lead = in_page + line.size() > page ? page - in_page : 0;
    out_.assign(lead, ' ');
    out_ += line;
    const char* p = out_.data();
    std::size_t left = out_.size();
    // A write may take just part of the bytes or be interrupted by a signal, so it is repeated
    // until nothing is left.
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Does not set failed_, so the next event tries to write again.
            log::error("[Analytics] cannot write " + path_ + ": " + std::strerror(errno));
            return;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void JsonLinesFile::start(double time) { append(line_of(line_, time, "session_start", {})); }

void JsonLinesFile::end(double time) {
    append(line_of(line_, time, "session_end", {}));
    // Syncing waits for the disk, so it is done at a session's end and not for each line; lines
    // written before that may still be in the system's cache.
    if (fd_ >= 0) ::fdatasync(fd_);
}

// Formatted and written within the call, because the record's views are not valid after it.
void JsonLinesFile::send(const Record& record) { append(line_of(line_, record.time, record.name, record.params)); }

}  // namespace eng::analytics
