// Action documents: JSON → records, with an error naming the JSON path for every problem.
#include "engine/input/action_document.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/input/input_error.h"
#include "engine/platform/json_text.h"

namespace eng::input::detail {
namespace {

using nlohmann::json;

// At the document's root the path is empty, so the key stands alone without a leading dot.
std::string member_path(std::string_view path, std::string_view key) {
    return path.empty() ? std::string(key) : fmt::format("{}.{}", path, key);
}

// Reads typed members of JSON objects and carries the document's label, so a failure names both
// the source and the place. An absent optional member gives an empty value, but a member of the
// wrong type throws even when optional; a JSON null counts as the wrong type, not as absent.
class Reader {
  public:
    explicit Reader(std::string label) : label_(std::move(label)) {}

    const std::string& label() const { return label_; }

    /// Throws the error for `problem` at `path` (empty: the document itself).
    [[noreturn]] void fail(std::string_view path, std::string_view problem) const {
        if (path.empty()) throw InputActionError(fmt::format("{}: {}", label_, problem));
        throw InputActionError(fmt::format("{}: {}: {}", label_, path, problem));
    }

    // Callers run this before reading members. `find` on a value that is not an object finds
    // nothing, so a number would otherwise look like an object with its members missing.
    void expect_object(const json& value, std::string_view path) const {
        if (!value.is_object()) fail(path, fmt::format("expected an object, found {}", value.type_name()));
    }

    /// The array at `key`, or null when absent and not required.
    const json* array(const json& object, std::string_view path, const char* key, bool required) const {
        const auto it = object.find(key);
        if (it == object.end()) {
            // A missing member is reported at its parent's path, a wrongly typed one at its own.
            if (required) fail(path, fmt::format("missing array \"{}\"", key));
            return nullptr;
        }
        if (!it->is_array()) {
            fail(member_path(path, key), fmt::format("expected an array, found {}", it->type_name()));
        }
        // Points into the parsed document, so it is valid only while that document lives
        // unchanged.
        return &*it;
    }

    // An optional string that is absent and one written as "" look the same to the caller.
    std::string string(const json& object, std::string_view path, const char* key, bool required) const {
        const auto it = object.find(key);
        if (it == object.end()) {
            if (required) fail(path, fmt::format("missing string \"{}\"", key));
            return {};
        }
        if (!it->is_string()) {
            fail(member_path(path, key), fmt::format("expected a string, found {}", it->type_name()));
        }
        return it->get<std::string>();
    }

    // Requires the name to be present and not empty. The document's own name may be absent, so it
    // is read with `string` instead.
    std::string name(const json& object, std::string_view path) const {
        std::string n = string(object, path, "name", true);
        if (n.empty()) fail(fmt::format("{}.name", path), "the name is empty");
        return n;
    }

    bool boolean(const json& object, std::string_view path, const char* key) const {
        const auto it = object.find(key);
        if (it == object.end()) return false;
        if (!it->is_boolean()) {
            fail(member_path(path, key), fmt::format("expected true or false, found {}", it->type_name()));
        }
        return it->get<bool>();
    }

    /// Processors and interactions are kept in the records but not applied, so none may be set.
    std::string unsupported(const json& object, std::string_view path, const char* key) const {
        std::string v = string(object, path, key, false);
        if (!v.empty()) {
            fail(member_path(path, key), fmt::format("\"{}\" is not supported (leave it empty)", v));
        }
        // Any other value has thrown by now, so what is returned is an empty string.
        return v;
    }

  private:
    std::string label_;
};

// For example, "maps[0]", "bindings" and 3 give "maps[0].bindings[3]".
std::string index_path(std::string_view path, const char* key, std::size_t i) {
    return fmt::format("{}.{}[{}]", path, key, i);
}

// Splits at semicolons and drops empty pieces, so ";Keyboard;;Gamepad" gives "Keyboard" and
// "Gamepad". Spaces are kept as part of a name.
std::vector<std::string> split_groups(const std::string& text) {
    std::vector<std::string> groups;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = text.find(';', begin);
        // The last piece has no semicolon after it, so it runs to the end of the text; `begin`
        // then moves past the size and ends the loop.
        if (end == std::string::npos) end = text.size();
        if (end > begin) groups.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return groups;
}

ActionType parse_type(const Reader& r, const json& object, const std::string& path) {
    const std::string text = r.string(object, path, "type", false);
    // An absent or empty type means a value action. The names are matched exactly, so "button" is
    // refused.
    if (text.empty() || text == "Value") return ActionType::value;
    if (text == "Button") return ActionType::button;
    if (text == "PassThrough") return ActionType::pass_through;
    // `fail` is marked as never returning, so no return value is needed after it.
    r.fail(path + ".type",
           fmt::format("unknown action type \"{}\" (expected Value, Button or PassThrough)", text));
}

InputActionSettings parse_action(const Reader& r, const json& object, const std::string& path) {
    r.expect_object(object, path);
    InputActionSettings a;
    a.name = r.name(object, path);
    a.type = parse_type(r, object, path);
    a.id = r.string(object, path, "id", false);
    a.expected_control_type = r.string(object, path, "expectedControlType", false);
    a.processors = r.unsupported(object, path, "processors");
    a.interactions = r.unsupported(object, path, "interactions");
    a.initial_state_check = r.boolean(object, path, "initialStateCheck");
    return a;
}

InputBinding parse_binding(const Reader& r, const json& object, const std::string& path) {
    r.expect_object(object, path);
    InputBinding b;
    b.name = r.string(object, path, "name", false);
    b.id = r.string(object, path, "id", false);
    // The path must be present but may be empty; unlike an action's name, it is not tested for
    // content.
    b.path = r.string(object, path, "path", true);
    b.interactions = r.unsupported(object, path, "interactions");
    b.processors = r.unsupported(object, path, "processors");
    b.groups = split_groups(r.string(object, path, "groups", false));
    b.action = r.string(object, path, "action", false);
    b.is_composite = r.boolean(object, path, "isComposite");
    b.is_part_of_composite = r.boolean(object, path, "isPartOfComposite");
    return b;
}

// Reads a map's actions, then its bindings, then resolves them. An absent array counts as an empty
// one, so a map may have a name and nothing else.
MapDocument parse_map(const Reader& r, const json& object, const std::string& path) {
    r.expect_object(object, path);
    MapDocument m;
    m.name = r.name(object, path);
    m.id = r.string(object, path, "id", false);
    if (const json* actions = r.array(object, path, "actions", false)) {
        for (std::size_t i = 0; i < actions->size(); ++i) {
            const std::string p = index_path(path, "actions", i);
            InputActionSettings a = parse_action(r, (*actions)[i], p);
            // Compares with the actions already accepted, so the error points at the later of two
            // equal names. Names that differ in case are distinct.
            for (const InputActionSettings& other : m.actions) {
                if (other.name == a.name)
                    r.fail(p + ".name", fmt::format("a second action named \"{}\"", a.name));
            }
            // Moved only after the check, which still needs `a.name` for its message.
            m.actions.push_back(std::move(a));
        }
    }
    if (const json* bindings = r.array(object, path, "bindings", false)) {
        for (std::size_t i = 0; i < bindings->size(); ++i) {
            m.bindings.push_back(parse_binding(r, (*bindings)[i], index_path(path, "bindings", i)));
        }
    }
    // Must follow both loops, so that the map already holds its actions and bindings. The label
    // and path go along to say which document and map are meant.
    resolve_bindings(m, r.label(), path);
    return m;
}

ControlScheme parse_scheme(const Reader& r, const json& object, const std::string& path) {
    r.expect_object(object, path);
    ControlScheme s;
    s.name = r.name(object, path);
    s.binding_group = r.string(object, path, "bindingGroup", false);
    if (const json* devices = r.array(object, path, "devices", false)) {
        for (std::size_t i = 0; i < devices->size(); ++i) {
            const std::string p = index_path(path, "devices", i);
            const json& d = (*devices)[i];
            r.expect_object(d, p);
            ControlSchemeDevice device;
            // The device path is required, while both flags below read as false when absent.
            device.device_path = r.string(d, p, "devicePath", true);
            device.is_optional = r.boolean(d, p, "isOptional");
            device.is_or = r.boolean(d, p, "isOR");
            s.devices.push_back(std::move(device));
        }
    }
    return s;
}

}  // namespace

// Parses the text, settles the label for errors, then reads the maps and the control schemes. The
// document is returned only when it is complete: the first problem throws, and nothing half-read
// reaches the caller.
ActionDocument parse_action_document(std::string_view json_text, std::string_view source) {
    json root;
    try {
        root = parse_json<json>(json_text);
    } catch (const JsonTextError& e) {
        // Rethrown as `InputActionError`, so bad syntax and bad content reach the caller as one
        // type. No `Reader` exists yet, so the label is built by hand.
        throw InputActionError(fmt::format("input actions '{}': not valid JSON: {}: {}",
                                           source.empty() ? std::string_view("(unnamed)") : source, e.path(),
                                           e.problem()));
    }
    // Errors name the source when there is one, else the document's own name.
    std::string label = source.empty() ? "(unnamed)" : std::string(source);
    // Looks at the name without failing, since the label is still being chosen. With no source,
    // {"name": 5} keeps "(unnamed)" here and is refused by the typed read of the name below.
    if (source.empty() && root.is_object()) {
        const auto it = root.find("name");
        if (it != root.end() && it->is_string() && !it->get<std::string>().empty())
            label = it->get<std::string>();
    }
    const Reader r(fmt::format("input actions '{}'", label));
    r.expect_object(root, "");
    ActionDocument doc;
    doc.name = r.string(root, "", "name", false);
    // With neither a name nor a source the name stays empty; "(unnamed)" is used only in errors.
    if (doc.name.empty()) doc.name = std::string(source);
    // Required, so the pointer is not null past this line. An empty array is accepted and gives a
    // document without maps.
    const json* maps = r.array(root, "", "maps", true);
    for (std::size_t i = 0; i < maps->size(); ++i) {
        const std::string p = fmt::format("maps[{}]", i);
        MapDocument m = parse_map(r, (*maps)[i], p);
        // Runs after the map is parsed, so a problem inside a repeated map is reported before its
        // repeated name.
        for (const MapDocument& other : doc.maps) {
            if (other.name == m.name) r.fail(p + ".name", fmt::format("a second map named \"{}\"", m.name));
        }
        doc.maps.push_back(std::move(m));
    }
    // Schemes are optional: without the array the list stays empty.
    if (const json* schemes = r.array(root, "", "controlSchemes", false)) {
        for (std::size_t i = 0; i < schemes->size(); ++i) {
            const std::string p = fmt::format("controlSchemes[{}]", i);
            ControlScheme s = parse_scheme(r, (*schemes)[i], p);
            // Scheme names must be unique among themselves; a scheme may share its name with a
            // map.
            for (const ControlScheme& other : doc.control_schemes) {
                if (other.name == s.name)
                    r.fail(p + ".name", fmt::format("a second control scheme named \"{}\"", s.name));
            }
            doc.control_schemes.push_back(std::move(s));
        }
    }
    return doc;
}

}  // namespace eng::input::detail
