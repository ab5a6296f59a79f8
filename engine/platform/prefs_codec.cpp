/*
 * Converts the store's entry map to JSON text and back. Encoding walks a kept list of pointers
 * into the map, grouped by value type and sorted by key, with each key already escaped, so a call
 * after a plain value change only formats values. The map's nodes keep their addresses when it
 * rehashes but not when an entry is erased, which is why the encoder must be invalidated before
 * the next call. Decoding is strict: it yields the whole map or throws at the first problem.
 */
#include "engine/platform/prefs_codec.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include "engine/platform/json_text.h"
#include <stdexcept>
#include <vector>

namespace eng::prefs::detail {
namespace {

// Written by the encoder and compared for equality in `decode`, so raising it makes files that
// carry the old number fail to load.
constexpr int format_version = 1;

// Length of the valid UTF-8 sequence at `p`, or 0.
std::size_t utf8_sequence(const unsigned char* p, std::size_t left) {
    const unsigned char b = p[0];
    std::size_t n = 0;
    std::uint32_t cp = 0, min = 0;
    if (b < 0x80) return 1;
    // `min` is the smallest code point that needs `n` bytes. It exposes overlong forms: C0 80
    // decodes to 0, which is below 0x80.
    if ((b & 0xE0) == 0xC0) n = 2, cp = b & 0x1F, min = 0x80;
    else if ((b & 0xF0) == 0xE0) n = 3, cp = b & 0x0F, min = 0x800;
    else if ((b & 0xF8) == 0xF0) n = 4, cp = b & 0x07, min = 0x10000;
    else return 0;
    // Must come before the continuation loop, which would otherwise read past the end of a text
    // cut off inside a character.
    if (n > left) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    // Surrogates are refused too: ED A0 80 decodes to 0xD800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// Characters that JSON strings take as they are.
constexpr auto plain_table = [] {
    std::array<bool, 256> t{};
    // Bytes from 0x80 up stay false, so the scan in `put_string` stops there and validates the
    // sequence.
    for (int c = 0x20; c < 0x80; ++c) t[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return t;
}();

// Appends `text` as a JSON string; returns false when bad UTF-8 had to be replaced. Runs of plain
// characters are copied in one piece.
bool put_string(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    bool clean = true;
    out += '"';
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        // A run also takes in valid multi-byte characters. It ends at a quote, a backslash, a
        // control character, a bad byte or the end of the text.
        const std::size_t run = i;
        for (;;) {
            while (i < size && plain_table[p[i]]) ++i;
            if (i == size || p[i] < 0x80) break;
            const std::size_t n = utf8_sequence(p + i, size - i);
            if (n == 0) break;
            i += n;
        }
        out.append(text.data() + run, i - run);
        if (i == size) break;
        // Consumes one byte only, so scanning resumes right after it. The cut-off sequence E2 82
        // followed by "a" gives two replacement characters and keeps the "a".
        const unsigned char c = p[i++];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += "\xEF\xBF\xBD";
            clean = false;
        }
    }
    out += '"';
    return clean;
}

// JSON has no number form for NaN or the infinities, so they become the strings that `decode`
// recognises. Zero is spelled with a fraction because a bare -0 would be parsed as an integer and
// lose its sign.
void put_float(std::string& out, float v) {
    if (std::isnan(v)) {
        out += "\"NaN\"";
    } else if (std::isinf(v)) {
        out += v < 0 ? "\"-Infinity\"" : "\"Infinity\"";
    } else if (v == 0.0f) {
        out += std::signbit(v) ? "-0.0" : "0.0";
    } else {
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, res.ptr);
    }
}

void put_int(std::string& out, std::int32_t v) {
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

// Never returns, so the code after a failed check in `decode` can rely on the check having held.
[[noreturn]] void bad(const std::string& what) { throw std::runtime_error(what); }

}  // namespace

void Encoder::encode_into(std::string& out, const Map& entries, std::string* bad_key) {
    // The size comparison notices a changed entry count only. Swapping one key for another,
    // changing a type or passing a different map of equal size depends on `stale_`.
    if (stale_ || order_.size() != entries.size()) {
        // Sorted, so the same entries always give the same file.
        std::vector<const Map::value_type*> sorted;
        sorted.reserve(entries.size());
        for (const auto& e : entries) sorted.push_back(&e);
        // Orders by variant index first, which puts the entries in the sequence in which the
        // sections are written.
        std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) {
            return a->second.index() != b->second.index() ? a->second.index() < b->second.index() : a->first < b->first;
        });
        order_.clear();
        order_.reserve(sorted.size());
        for (const auto* e : sorted) {
            // The result of escaping is kept with the key, so a bad key is reported on every call
            // although it is escaped once.
            Item item{e, {}, true};
            item.key_clean = put_string(item.key_json, e->first);
            order_.push_back(std::move(item));
        }
        stale_ = false;
    }

    // Clearing keeps the buffer's capacity. The reservation is an estimate, 576 bytes for 10
    // entries, and longer text simply grows it.
    out.clear();
    out.reserve(96 + entries.size() * 48);
    out += "{\n  \"version\": ";
    put_int(out, format_version);
    bool reported = false;
    // Keeps the first bad key only and leaves `bad_key` untouched when all text is valid, so the
    // caller should pass in an empty string.
    auto note_bad = [&](const std::string& key) {
        if (!reported && bad_key) *bad_key = key, reported = true;
    };
    // Indexed by the variant index of `Value`: the names must follow the order of its
    // alternatives.
    static constexpr const char* section_names[] = {"int", "float", "string"};
    auto next = order_.begin();
    for (std::size_t type = 0; type < 3; ++type) {
        out += ",\n  \"";
        out += section_names[type];
        out += "\": {";
        bool first = true;
        // One iterator runs through all three sections and relies on the grouping by type. An
        // entry that changed type without `invalidate` would stop it early and leave later entries
        // out of the text.
        for (; next != order_.end() && next->entry->second.index() == type; ++next) {
            const auto& [key, value] = *next->entry;
            out += first ? "\n    " : ",\n    ";
            first = false;
            out += next->key_json;
            if (!next->key_clean) note_bad(key);
            out += ": ";
            if (const auto* i = std::get_if<std::int32_t>(&value)) put_int(out, *i);
            else if (const auto* f = std::get_if<float>(&value)) put_float(out, *f);
            else if (!put_string(out, std::get<std::string>(value))) note_bad(key);
        }
        out += first ? "}" : "\n  }";
    }
    out += "\n}\n";
}

std::string Encoder::encode(const Map& entries, std::string* bad_key) {
    std::string out;
    encode_into(out, entries, bad_key);
    return out;
}

std::string encode(const Map& entries, std::string* bad_key) { return Encoder().encode(entries, bad_key); }

Map decode(std::string_view text) {
    nlohmann::json doc;
    try {
        doc = parse_json<nlohmann::json>(text);
    } catch (const JsonTextError& e) {
        bad("not JSON: " + e.path() + ": " + e.problem());
    }
    if (!doc.is_object()) bad("the top level is not a JSON object");
    Map entries;
    for (auto& [name, member] : doc.items()) {
        if (name == "version") {
            if (!member.is_number_integer() || member.get<std::int64_t>() != format_version) {
                bad("\"version\" is " + member.dump() + ", expected " + std::to_string(format_version));
            }
            continue;
        }
        // An unknown member fails the load instead of being dropped unnoticed.
        if (name != "int" && name != "float" && name != "string") bad("unknown member \"" + name + "\"");
        if (!member.is_object()) bad("\"" + name + "\" is not an object");
        for (auto& [key, v] : member.items()) {
            const std::string where = "\"" + name + "\" entry \"" + key + "\"";
            Value value;
            if (name == "int") {
                if (!v.is_number_integer()) bad(where + " is not an integer: " + v.dump());
                // The parser holds non-negative integers as unsigned, so each sign is tested in
                // its own type. 2147483648 is refused and -2147483648 accepted, while a value
                // above the signed 64-bit range cannot wrap to a negative one and slip through.
                const bool fits = v.is_number_unsigned()
                                      ? v.get<std::uint64_t>() <= 2147483647u
                                      : v.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min();
                if (!fits) bad(where + " is out of the 32-bit range: " + v.dump());
                value = static_cast<std::int32_t>(v.get<std::int64_t>());
            } else if (name == "float") {
                // Whole numbers count as well: a 2 in this section loads as 2.0.
                if (v.is_number()) {
                    const double d = v.get<double>();
                    if (std::fabs(d) > std::numeric_limits<float>::max()) bad(where + " is out of the float range: " + v.dump());
                    value = static_cast<float>(d);
                } else if (v == "NaN") {
                    value = std::numeric_limits<float>::quiet_NaN();
                } else if (v == "Infinity" || v == "-Infinity") {
                    value = v == "Infinity" ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
                } else {
                    bad(where + " is not a float: " + v.dump());
                }
            } else {
                if (!v.is_string()) bad(where + " is not a string: " + v.dump());
                value = v.get<std::string>();
            }
            // A key has one type in the map, so "a" under both "int" and "float" is an error.
            // Without the check `emplace` would silently keep whichever came first.
            if (!entries.emplace(key, std::move(value)).second) bad("key \"" + key + "\" appears under two types");
        }
    }
    return entries;
}

}  // namespace eng::prefs::detail
