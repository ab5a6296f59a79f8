/*
 * Writes and reads the record of a run as text with one JSON object per line: a header first, then
 * input, frame times, state hashes and the end, each under its frame number. RecordWriter flushes
 * line by line as the run goes on. RecordReader checks the header when it is constructed and then
 * hands out the lines frame by frame through take_frame, holding back one line that it has read
 * too far. Keys and names are shared by both sides, so a change to one needs the same change to
 * the other. Bad content ends in a runtime_error that names the file and line.
 */
#include "app/replay/input_record.h"

#include <array>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/json_text.h"

namespace app::replay {
namespace {

using json = nlohmann::json;
using eng::input::InjectionKind;

// Written into each header; the reader refuses any other number, so a change of format needs a new
// one.
constexpr int format_version = 1;

// These names are what the file holds, and both directions look them up here. Renaming one makes
// existing records with that input unreadable, and a new kind needs an entry before it can be
// replayed.
constexpr std::array<std::pair<InjectionKind, std::string_view>, 15> kind_names{{
    {InjectionKind::pointer_down, "pointer_down"},
    {InjectionKind::pointer_move, "pointer_move"},
    {InjectionKind::pointer_up, "pointer_up"},
    {InjectionKind::pointers_cancelled, "pointers_cancelled"},
    {InjectionKind::key_press, "key_press"},
    {InjectionKind::key_release, "key_release"},
    {InjectionKind::keys_released, "keys_released"},
    {InjectionKind::mouse_move, "mouse_move"},
    {InjectionKind::mouse_press, "mouse_press"},
    {InjectionKind::mouse_release, "mouse_release"},
    {InjectionKind::screen_size, "screen_size"},
    {InjectionKind::mouse_mirror, "mouse_mirror"},
    {InjectionKind::application_pause, "application_pause"},
    {InjectionKind::pointer_scroll, "pointer_scroll"},
    {InjectionKind::console_command, "console_command"},
}};

std::string_view name_of(InjectionKind kind) {
    for (const auto& [k, name] : kind_names)
        if (k == kind) return name;
    // No entry has this name, so the reader refuses a line that carries it.
    return "?";
}

std::optional<InjectionKind> kind_named(std::string_view name) {
    for (const auto& [k, n] : kind_names)
        if (n == name) return k;
    return std::nullopt;
}

constexpr char base64_digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and writes them as four digits of 6 bits. A short last group is
// filled with = signs: "M" (0x4D) becomes TQ== and "Ma" becomes TWE=.
std::string to_base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The cast matters where char is signed: a byte of 0x80 or more would otherwise extend its
        // sign into the higher bits and spoil the digits.
        std::uint32_t v = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= static_cast<std::uint8_t>(bytes[i + 2]);
        out += base64_digits[(v >> 18) & 63];
        out += base64_digits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? base64_digits[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? base64_digits[v & 63] : '=';
    }
    return out;
}

// Strict inverse of to_base64: a length that is no multiple of 4, a foreign character or a
// misplaced = gives nothing. Empty text is valid and gives empty bytes.
std::optional<std::string> from_base64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    auto digit = [](char c) -> int {
        // The length of 64 leaves out the array's closing zero, so a zero character in the text is
        // not taken for a digit.
        const char* at = std::char_traits<char>::find(base64_digits, 64, c);
        return at ? static_cast<int>(at - base64_digits) : -1;
    };
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t v = 0;
        int pad = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            int d = 0;
            // Padding is accepted only in the last two places of the last group. Once one = is
            // seen the rest must be = too, so TQ=A is refused.
            if (c == '=' && i + 4 == text.size() && k >= 2)
                ++pad;
            else if (pad > 0 || (d = digit(c)) < 0)
                return std::nullopt;
            v = (v << 6) | static_cast<std::uint32_t>(d);
        }
        // Four digits fill 24 bits, of which each = takes away one byte: TQ== gives 0x4D0000 with
        // two pads, so only 0x4D is written.
        out += static_cast<char>(v >> 16);
        if (pad < 2) out += static_cast<char>((v >> 8) & 0xFF);
        if (pad < 1) out += static_cast<char>(v & 0xFF);
    }
    return out;
}

// A missing file becomes null and an empty file becomes "", so the two stay distinct when read
// back.
json file_field(const std::optional<std::string>& bytes) {
    return bytes ? json(to_base64(*bytes)) : json(nullptr);
}

}  // namespace

// Binary mode keeps line ends the same on every platform. Throws if the file cannot be opened.
RecordWriter::RecordWriter(const std::string& path, const RecordHeader& h)
    : path_(path), out_(path, std::ios::binary) {
    if (!out_) throw std::runtime_error("cannot write the record " + path);
    const json header{{"record", "woldkeep"},
                      {"version", format_version},
                      {"seed", h.seed},
                      {"scene", h.scene},
                      {"content", h.content},
                      {"date", h.date},
                      {"frame_time", h.frame_time},
                      {"driver", h.driver},
                      {"screen", {h.screen.x, h.screen.y}},
                      {"mouse_mirror", h.mouse_mirror},
                      {"save", file_field(h.save)},
                      {"prefs", file_field(h.prefs)}};
    out_ << header.dump() << '\n' << std::flush;
}

void RecordWriter::write(const RecordLine& line) {
    json j;
    switch (line.kind) {
        case RecordLine::Kind::input: {
            const eng::input::Injection& in = line.injection;
            j = {{"f", line.frame}, {"in", name_of(in.kind)}};
            // Written only when true; the reader takes a missing "pump" as false.
            if (line.pump) j["pump"] = true;
            switch (in.kind) {
                case InjectionKind::pointer_down:
                case InjectionKind::pointer_move:
                case InjectionKind::pointer_up:
                    j["feed"] = in.feed;
                    j["id"] = in.pointer;
                    j["x"] = in.at.x;
                    j["y"] = in.at.y;
                    break;
                case InjectionKind::pointer_scroll:
                    j["feed"] = in.feed;
                    j["id"] = in.pointer;
                    j["x"] = in.at.x;
                    j["y"] = in.at.y;
                    j["dx"] = in.delta.x;
                    j["dy"] = in.delta.y;
                    break;
                case InjectionKind::pointers_cancelled:
                    j["feed"] = in.feed;
                    break;
                case InjectionKind::mouse_move:
                case InjectionKind::screen_size:
                    j["x"] = in.at.x;
                    j["y"] = in.at.y;
                    break;
                case InjectionKind::keys_released:
                    break;
                // The remaining kinds carry just a code. A new kind that has a position or a feed
                // needs its own case, or those values are dropped without notice.
                default:
                    j["code"] = in.code;
                    break;
            }
            break;
        }
        case RecordLine::Kind::frame_time:
            j = {{"f", line.frame}, {"dt", line.dt}};
            break;
        case RecordLine::Kind::hash:
            j = {{"f", line.frame}, {"minute", line.minute}, {"hash", line.hash}};
            break;
        case RecordLine::Kind::end:
            // The end line has no "f" member: its frame is the value of "end", and the reader
            // tests for that key first.
            j = {{"end", line.frame}};
            break;
    }
    // Flushing every line leaves what was written so far in the file if the program stops
    // abruptly.
    out_ << j.dump() << '\n' << std::flush;
}

namespace {

// Being noreturn, it lets value-returning callers such as member end on a refusal without a
// return.
[[noreturn]] void refuse(const std::string& path, std::size_t line, const std::string& problem) {
    throw std::runtime_error(path + ": line " + std::to_string(line) + ": " + problem);
}

// Fetches a required member; a missing key and a wrong type are refused with separate messages.
template <class T>
T member(const json& j, const char* key, const std::string& path, std::size_t line) {
    const auto it = j.find(key);
    if (it == j.end()) refuse(path, line, std::string("missing \"") + key + "\"");
    try {
        return it->get<T>();
    } catch (const json::exception&) {
        refuse(path, line, std::string("\"") + key + "\" has the wrong type (" + it->type_name() + ")");
    }
}

std::optional<std::string> file_member(const json& j, const char* key, const std::string& path) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) refuse(path, 1, std::string("\"") + key + "\" is no base64 text");
    std::optional<std::string> bytes = from_base64(it->get<std::string>());
    if (!bytes) refuse(path, 1, std::string("\"") + key + "\" is no base64 text");
    return bytes;
}

}  // namespace

RecordReader::RecordReader(const std::string& path) : path_(path), in_(path, std::ios::binary) {
    if (!in_) throw std::runtime_error("cannot read the record " + path);
    std::string text;
    if (!std::getline(in_, text)) refuse(path, 1, "empty: no header");
    json h;
    try {
        h = eng::parse_json<json>(text);
    } catch (const eng::JsonTextError& e) {
        refuse(path, 1, "not JSON: " + e.path() + ": " + e.problem());
    }
    if (!h.is_object() || h.value("record", "") != "woldkeep") refuse(path, 1, "not a woldkeep record");
    // Checked before the other members, so a record of another version is reported as that and not
    // as one with a missing key.
    if (const int v = member<int>(h, "version", path, 1); v != format_version)
        refuse(path, 1, "version " + std::to_string(v) + " of the record format is not known here");
    header_.seed = member<std::uint64_t>(h, "seed", path, 1);
    header_.scene = member<std::string>(h, "scene", path, 1);
    header_.content = member<std::string>(h, "content", path, 1);
    header_.date = member<std::int64_t>(h, "date", path, 1);
    header_.frame_time = member<double>(h, "frame_time", path, 1);
    header_.driver = member<bool>(h, "driver", path, 1);
    const auto screen = member<std::vector<int>>(h, "screen", path, 1);
    if (screen.size() != 2) refuse(path, 1, "\"screen\" is not [width, height]");
    header_.screen = {screen[0], screen[1]};
    header_.mouse_mirror = member<bool>(h, "mouse_mirror", path, 1);
    header_.save = file_member(h, "save", path);
    header_.prefs = file_member(h, "prefs", path);
    if (header_.frame_time < 0 || header_.frame_time > 1) refuse(path, 1, "\"frame_time\" is out of range");
}

// Returns nothing at the end of the file. Blank lines are skipped but still counted, which keeps
// the line numbers in messages right.
std::optional<RecordLine> RecordReader::next_line() {
    std::string text;
    while (std::getline(in_, text)) {
        ++line_number_;
        if (text.empty()) continue;
        json j;
        try {
            j = eng::parse_json<json>(text);
        } catch (const eng::JsonTextError& e) {
            refuse(path_, line_number_, "not JSON: " + e.path() + ": " + e.problem());
        }
        if (!j.is_object()) refuse(path_, line_number_, "expected an object");
        try {
            return read_line(j);
        } catch (const json::exception& e) {
            // Catches the type errors of the optional members read with value(). A refusal from
            // read_line is a runtime_error and passes through with its own message.
            refuse(path_, line_number_, std::string("a member has the wrong type: ") + e.what());
        }
    }
    return std::nullopt;
}

// The kind is told by which key is present, tried in the order end, dt, hash; a line with none of
// them must be an input.
RecordLine RecordReader::read_line(const nlohmann::json& j) {
    RecordLine line;
    if (j.contains("end")) {
        line.kind = RecordLine::Kind::end;
        line.frame = member<std::uint64_t>(j, "end", path_, line_number_);
        return line;
    }
    line.frame = member<std::uint64_t>(j, "f", path_, line_number_);
    if (j.contains("dt")) {
        line.kind = RecordLine::Kind::frame_time;
        line.dt = member<double>(j, "dt", path_, line_number_);
        // Zero is allowed and 3600 is not; the negated test also refuses NaN.
        if (!(line.dt >= 0 && line.dt < 3600)) refuse(path_, line_number_, "\"dt\" is out of range");
    } else if (j.contains("hash")) {
        line.kind = RecordLine::Kind::hash;
        line.minute = member<int>(j, "minute", path_, line_number_);
        line.hash = member<std::string>(j, "hash", path_, line_number_);
    } else {
        line.kind = RecordLine::Kind::input;
        const std::string name = member<std::string>(j, "in", path_, line_number_);
        const std::optional<InjectionKind> kind = kind_named(name);
        if (!kind) refuse(path_, line_number_, "unknown input \"" + name + "\"");
        eng::input::Injection& in = line.injection;
        in.kind = *kind;
        line.pump = j.value("pump", false);
        // Each kind writes only the members it uses, so those left out fall back to zero here.
        in.feed = j.value("feed", 0);
        in.pointer = j.value("id", std::int64_t{0});
        in.at = {j.value("x", 0.0f), j.value("y", 0.0f)};
        in.code = j.value("code", 0);
        in.delta = {j.value("dx", 0.0f), j.value("dy", 0.0f)};
        if (in.feed < 0 || in.feed > 64) refuse(path_, line_number_, "\"feed\" is out of range");
    }
    return line;
}

// Returns the lines of one frame in file order. Call it with rising frame numbers: lines of
// earlier frames are dropped on the way. With lines for frames 3, 3 and 5, asking for 3 gives two
// lines and keeps the third pending, asking for 4 gives none, and asking for 5 gives the last.
std::vector<RecordLine> RecordReader::take_frame(std::uint64_t frame) {
    std::vector<RecordLine> lines;
    for (;;) {
        if (!pending_) pending_ = next_line();
        if (!pending_) return lines;
        // The end line belongs to no frame's result; its number is kept in end_ and reading goes
        // on.
        if (pending_->kind == RecordLine::Kind::end) {
            end_ = pending_->frame;
            pending_.reset();
            continue;
        }
        // Updated before the test below, so it can already be ahead of the frame asked for: in the
        // example it is 5 after the first call.
        if (pending_->frame > last_frame_) last_frame_ = pending_->frame;
        // The line stays in pending_ for a later call. Stopping here relies on the file being in
        // frame order.
        if (pending_->frame > frame) return lines;
        if (pending_->frame == frame) lines.push_back(*pending_);
        pending_.reset();
    }
}

}  // namespace app::replay
