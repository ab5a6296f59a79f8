/*
 * Parses command-line style overrides and applies them to the JSON text of data files before those
 * are loaded. A path becomes a list of steps, which walk follows through the parsed document to
 * the value to replace. The same path parser runs twice: in parse_override to check and split the
 * text, and in apply_overrides to get the steps again from the stored path. Each changed file is
 * parsed once, edited in memory by its overrides in order, and written back as text at the end.
 */
#include "engine/data/data_override.h"

#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/data/json_view.h"

namespace eng {

using json = nlohmann::ordered_json;

namespace {

namespace fs = std::filesystem;

/// One step of a path: a member, an element by index, or the element whose member `key` is `match`.
struct Step {
    enum Kind { member, index, select } kind = member;
    // The name to enter for a member step, or the name to compare for a select step; an index step
    // uses `at` alone.
    std::string key;
    std::size_t at = 0;
    std::string match;
};

struct Parsed {
    std::vector<Step> steps;
    std::string value;
};

// No file or path has been settled while parsing, so both are left empty and message() skips them.
[[noreturn]] void fail_syntax(std::string_view text, const std::string& problem) {
    throw OverrideError(std::string(text), "", "", problem);
}

// These four characters end a bare name, so a member whose name contains one, such as odd.key, has
// to be written in brackets and quotes.
bool is_name_char(char c) {
    return c != '.' && c != '[' && c != ']' && c != '=';
}

/// Reads the path of `rest` up to the '=' that ends it, and the value after it.
Parsed parse_path_and_value(std::string_view text, std::string_view rest) {
    // `text` is the whole override and serves only the error messages; the parsing itself runs
    // over `rest`.
    Parsed out;
    std::size_t i = 0;
    // substr is also valid on an empty `rest`, where reading rest[0] would not be.
    if (rest.substr(0, 1) == "$") i = 1;
    auto read_name = [&] {
        const std::size_t from = i;
        while (i < rest.size() && is_name_char(rest[i]))
            ++i;
        if (i == from) fail_syntax(text, "an empty member name in the path");
        return std::string(rest.substr(from, i - from));
    };
    // The first name needs no dot before it. With i at 1 a '$' was just skipped, so `$fields` is
    // refused while `$.fields` goes on to the loop.
    if (i < rest.size() && is_name_char(rest[i])) {
        if (i == 1) fail_syntax(text, "expected '.' or '[' after '$'");
        out.steps.push_back({Step::member, read_name(), 0, {}});
    }
    // Only an '=' outside brackets ends the path: in `pens[id=Pen].size=3` the first '=' is
    // consumed together with its brackets, and the value is 3.
    while (i < rest.size() && rest[i] != '=') {
        if (rest[i] == '.') {
            ++i;
            out.steps.push_back({Step::member, read_name(), 0, {}});
        } else if (rest[i] == '[') {
            const std::size_t close = rest.find(']', i);
            if (close == std::string_view::npos) fail_syntax(text, "a '[' without its ']' in the path");
            const std::string_view inside = rest.substr(i + 1, close - i - 1);
            i = close + 1;
            // Quotes are tested first, so `["2"]` names a member rather than an index and
            // `["a=b"]` is not taken for a selection. The size test keeps a lone quote from
            // counting as both ends.
            if (inside.size() >= 2 && inside.front() == '"' && inside.back() == '"') {
                out.steps.push_back({Step::member, std::string(inside.substr(1, inside.size() - 2)), 0, {}});
            } else if (!inside.empty() && inside.find_first_not_of("0123456789") == std::string_view::npos) {
                out.steps.push_back({Step::index, {}, std::stoul(std::string(inside)), {}});
            } else if (const std::size_t eq = inside.find('='); eq != std::string_view::npos && eq > 0) {
                // The split is at the first '=', so the text to match may itself contain one, but
                // the key may not.
                out.steps.push_back(
                    {Step::select, std::string(inside.substr(0, eq)), 0, std::string(inside.substr(eq + 1))});
            } else {
                fail_syntax(text, "expected an index, \"member\" or key=value between '[' and ']', found '" +
                                      std::string(inside) + "'");
            }
        } else {
            // Reached for a stray ']' and for a name directly after a bracket, as in `values[0]x`.
            fail_syntax(text, std::string("unexpected '") + rest[i] + "' in the path");
        }
    }
    if (out.steps.empty()) fail_syntax(text, "no JSON path between ':' and '='");
    if (i >= rest.size()) fail_syntax(text, "no '=VALUE' after the path");
    out.value = std::string(rest.substr(i + 1));
    if (out.value.empty()) fail_syntax(text, "no value after '=' (write \"\" for an empty string)");
    return out;
}

/// The value as JSON; text that is not JSON is a string.
json value_of(const std::string& text) {
    // The third argument turns exceptions off, so a failed parse gives a discarded value. `20`
    // becomes a number, while `Pen` is not JSON and becomes the string "Pen".
    json v = json::parse(text, nullptr, false);
    if (v.is_discarded()) return json(text);
    return v;
}

/// "a number", "an object", "null", ... as the loader's messages name the JSON kinds.
std::string kind_of(const json& v) {
    const std::string kind(JsonView(&v).kind());
    if (kind == "null") return kind;
    return (kind == "array" || kind == "object" ? "an " : "a ") + kind;
}

// Numbers are compared first because the library has separate types for signed, unsigned and
// floating values; without that test 2.5 could not replace 2.
bool same_kind(const json& old_value, const json& new_value) {
    if (old_value.is_number() && new_value.is_number()) return true;
    // A reference is an object or null.
    if ((old_value.is_null() && new_value.is_object()) || (old_value.is_object() && new_value.is_null()))
        return true;
    return old_value.type() == new_value.type();
}

/// A short form of a value for messages.
std::string shown(const json& v) {
    std::string s = v.dump();
    // 37 characters plus the three dots keep the result at 40.
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

std::string member_list(const json& object) {
    std::string s;
    int n = 0;
    for (auto it = object.begin(); it != object.end(); ++it, ++n) {
        // Stops at the ninth member, so a message lists at most eight names.
        if (n == 8) return s + ", ...";
        s += (n ? ", " : "") + it.key();
    }
    return s.empty() ? "none" : s;
}

// Works on the text of the path alone, without touching the disk: `content/./farm/../a.json`
// becomes `content/a.json`. Paths must pass through here before they are compared.
std::string normal(const std::string& p) {
    return fs::path(p).lexically_normal().string();
}

/// Finds the value `steps` name in `root`. Throws OverrideError naming the path reached so far.
/// `path` is set to the path reached, with indices for selections.
json& walk(json& root, const std::vector<Step>& steps, const DataOverride& o, std::string& path) {
    json* at = &root;
    path = "$";
    // Captures `path` by reference, so an error names the last value reached, not the step that
    // failed.
    auto fail = [&](const std::string& problem) -> void {
        throw OverrideError(o.text, o.file, path, problem);
    };
    for (const Step& s : steps) {
        if (s.kind == Step::member) {
            if (!at->is_object())
                fail("is " + kind_of(*at) + ", not an object with a member '" + s.key + "'");
            auto it = at->find(s.key);
            if (it == at->end()) fail("no member '" + s.key + "' (the members are " + member_list(*at) + ")");
            at = &*it;
            path += "." + s.key;
        } else if (s.kind == Step::index) {
            if (!at->is_array()) fail("is " + kind_of(*at) + ", not an array");
            if (s.at >= at->size())
                fail("has " + std::to_string(at->size()) + " elements: there is no [" + std::to_string(s.at) +
                     "]");
            at = &(*at)[s.at];
            path += "[" + std::to_string(s.at) + "]";
        } else {
            if (!at->is_array()) fail("is " + kind_of(*at) + ", not an array");
            std::vector<std::size_t> found;
            for (std::size_t k = 0; k < at->size(); ++k) {
                const json& e = (*at)[k];
                if (!e.is_object()) continue;
                auto it = e.find(s.key);
                if (it == e.end()) continue;
                // A string is compared without its quotes and anything else by its JSON text, so
                // `[id=Pen]` finds "Pen" and `[count=2]` finds the number 2.
                if ((it->is_string() && it->get<std::string>() == s.match) ||
                    (!it->is_string() && it->dump() == s.match))
                    found.push_back(k);
            }
            if (found.empty()) fail("no element whose '" + s.key + "' is '" + s.match + "'");
            // An ambiguous selection is refused instead of taking the first match, which could
            // change the wrong element.
            if (found.size() > 1)
                fail(std::to_string(found.size()) + " elements whose '" + s.key + "' is '" + s.match +
                     "' (use an index)");
            at = &(*at)[found.front()];
            path += "[" + std::to_string(found.front()) + "]";
        }
    }
    return *at;
}

}  // namespace

std::string OverrideError::message() const {
    std::string m = "--set " + text_ + ": ";
    if (!file().empty()) m += file() + ": ";
    if (!path().empty()) m += path() + ": ";
    return m + problem();
}

DataOverride parse_override(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) fail_syntax(text, "expected FILE:JSON.PATH=VALUE");
    if (colon == 0) fail_syntax(text, "no file before ':'");
    const Parsed p = parse_path_and_value(text, text.substr(colon + 1));
    const std::string_view rest = text.substr(colon + 1);
    DataOverride o;
    o.file = std::string(text.substr(0, colon));
    // Cuts the value and its '=' off the end: `fields.speed=2.5` has 16 characters, and 16 - 3 - 1
    // leaves the 12 of `fields.speed`.
    o.path = std::string(rest.substr(0, rest.size() - p.value.size() - 1));
    // Stored as JSON text, so a bare word gains quotes here and apply_overrides can parse the
    // value without the string fallback.
    o.value = value_of(p.value).dump();
    o.text = std::string(text);
    return o;
}

void apply_overrides(std::vector<std::pair<std::string, std::string>>& files, const std::string& folder,
                     const std::vector<DataOverride>& overrides) {
    // Keeping the parsed documents lets a later override of the same file see the result of
    // earlier ones.
    std::map<std::size_t, json> changed;  // index into `files` -> the document being changed
    for (const DataOverride& o : overrides) {
        const std::string wanted = normal((fs::path(folder) / o.file).string());
        std::size_t found = files.size();
        for (std::size_t i = 0; i < files.size() && found == files.size(); ++i)
            if (normal(files[i].first) == wanted) found = i;
        if (found == files.size()) {
            // Files of the same name in other folders are added to the message as hints, relative
            // to the content folder.
            std::string problem = "no such data file in the content folder " + folder;
            for (const auto& [path, text] : files)
                if (fs::path(path).filename() == fs::path(o.file).filename())
                    problem += " (there is " +
                               fs::path(normal(path)).lexically_relative(normal(folder)).string() + ")";
            throw OverrideError(o.text, o.file, "", problem);
        }
        auto doc = changed.find(found);
        if (doc == changed.end()) {
            json parsed = json::parse(files[found].second, nullptr, false);
            if (parsed.is_discarded()) throw DataError(files[found].first, "$", "invalid JSON");
            doc = changed.emplace(found, std::move(parsed)).first;
        }
        // The parser requires a value, so the stored one is joined on again; only the steps are
        // used.
        const std::vector<Step> steps = parse_path_and_value(o.text, o.path + "=" + o.value).steps;
        std::string path;
        json& target = walk(doc->second, steps, o, path);
        // This parse throws on bad text, so `o.value` must hold valid JSON, as parse_override
        // leaves it.
        const json value = json::parse(o.value);
        if (!same_kind(target, value))
            throw OverrideError(o.text, o.file, path,
                                "the file has " + kind_of(target) + " here (" + shown(target) + "), not " +
                                    kind_of(value) + " like " + shown(value));
        target = value;
    }
    // Runs after every override has been applied, so one that is refused leaves the texts in
    // `files` unchanged.
    for (auto& [index, doc] : changed)
        files[index].second = doc.dump(2);
}

DataError note_overrides(const DataError& error, const std::string& folder,
                         const std::vector<DataOverride>& overrides) {
    std::string by;
    // Both paths are normalised, so different spellings of one file still match. When no override
    // touched the file, the error is returned as it came.
    for (const DataOverride& o : overrides)
        if (normal((fs::path(folder) / o.file).string()) == normal(error.file()))
            by += (by.empty() ? "" : ", ") + o.text;
    if (by.empty()) return error;
    return DataError(error.file(), error.path(),
                     error.problem() + " (in the file as changed by --set " + by + ")");
}

}  // namespace eng
