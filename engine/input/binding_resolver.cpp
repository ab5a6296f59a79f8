// Binding records → resolved action bindings: control paths looked up, composites gathered with
// their parts, every binding attached to its action.
#include <optional>

#include <fmt/format.h>

#include "engine/input/action_document.h"
#include "engine/input/input_error.h"

namespace eng::input::detail {
namespace {

// Walks a map's binding records once, in document order, and turns them into per-action bindings.
// A plain record becomes a finished entry at once. A composite record is pushed with empty slots
// and stays open while the part records after it fill them, until the next non-part record or the
// end of the list closes it, so what a part means depends on its position. A problem is thrown as
// an InputActionError that names the record by its JSON path, and the map then keeps whatever was
// resolved before it.
class Resolver {
  public:
    Resolver(MapDocument& map, std::string_view label, std::string_view map_path)
        : map_(map), label_(label), map_path_(map_path) {}

    void run() {
        // Discards the results of an earlier run and gives every action a list, even an action
        // without bindings, so that indices into `actions` and `action_bindings` agree.
        map_.action_bindings.assign(map_.actions.size(), {});
        for (std::size_t i = 0; i < map_.bindings.size(); ++i) {
            const InputBinding& b = map_.bindings[i];
            if (b.is_composite && b.is_part_of_composite) {
                fail(i, "", "a binding cannot be a composite and a part of one");
            }
            if (b.is_part_of_composite) {
                add_part(i, b);
                continue;
            }
            // Any record that is not a part ends the open composite. This runs before the new
            // record is looked at, so an empty composite is reported ahead of errors in its
            // successor.
            close_composite();
            const std::size_t action = action_index(i, b.action);
            ActionBinding resolved;
            resolved.record_index = i;
            if (b.is_composite) {
                resolved.is_composite = true;
                resolved.mode = composite_mode(i, b.path);
                // The index is taken before the push_back below, so the current size is the slot
                // the composite is about to fill: with two bindings already in the list, it lands
                // at index 2.
                open_ = Open{action, map_.action_bindings[action].size()};
            } else {
                resolved.control = control(i, b.path);
            }
            map_.action_bindings[action].push_back(resolved);
        }
        // A composite at the very end has no later record to close it; without this call its
        // missing parts would go unreported.
        close_composite();
    }

  private:
    struct Open {
        std::size_t action;
        std::size_t binding;
    };

    // `field` is glued to the closing bracket, so it brings its own dot or is empty: record 2 of
    // "maps[0]" with ".path" reads "maps[0].bindings[2].path".
    [[noreturn]] void fail(std::size_t i, std::string_view field, std::string_view problem) const {
        throw InputActionError(
            fmt::format("{}: {}.bindings[{}]{}: {}", label_, map_path_, i, field, problem));
    }

    std::size_t action_index(std::size_t i, const std::string& name) const {
        if (name.empty()) fail(i, "", "missing \"action\" (the action the binding feeds)");
        // Names must match exactly, and if two actions share a name the first one gets the
        // binding.
        for (std::size_t a = 0; a < map_.actions.size(); ++a) {
            if (map_.actions[a].name == name) return a;
        }
        fail(i, ".action", fmt::format("no action \"{}\" in map \"{}\"", name, map_.name));
    }

    Control control(std::size_t i, const std::string& path) const {
        if (std::optional<Control> c = parse_control_path(path)) return *c;
        fail(i, ".path", fmt::format("unknown control \"{}\"", path));
    }

    CompositeMode composite_mode(std::size_t i, const std::string& path) const {
        // Without a parenthesis `paren` is npos and substr takes the whole path, so "2DVector" and
        // "2DVector(mode=2)" both yield the kind "2DVector".
        const std::size_t paren = path.find('(');
        const std::string kind = path.substr(0, paren);
        if (kind != "2DVector")
            fail(i, ".path", fmt::format("unknown composite \"{}\" (expected 2DVector)", kind));
        CompositeMode mode = CompositeMode::digital_normalized;
        if (paren == std::string::npos) return mode;
        // Besides rejecting an open list, this guarantees at least one character after the
        // parenthesis, so the length computed below cannot wrap around. For "2DVector(mode=2)" it
        // is 16 - 8 - 2 = 6, which cuts out "mode=2".
        if (path.back() != ')')
            fail(i, ".path", fmt::format("\"{}\": the parameter list is not closed", path));
        const std::string params = path.substr(paren + 1, path.size() - paren - 2);
        std::size_t begin = 0;
        // An empty list keeps the default mode, a trailing comma is accepted, and the last of
        // several modes wins. Spaces are not trimmed, so "mode=1, mode=2" fails on its second
        // parameter.
        while (begin < params.size()) {
            std::size_t end = params.find(',', begin);
            if (end == std::string::npos) end = params.size();
            const std::string param = params.substr(begin, end - begin);
            if (param == "mode=0") {
                mode = CompositeMode::digital_normalized;
            } else if (param == "mode=1") {
                mode = CompositeMode::digital;
            } else if (param == "mode=2") {
                mode = CompositeMode::analog;
            } else {
                fail(i, ".path",
                     fmt::format("\"{}\": unknown parameter \"{}\" (expected mode=0, mode=1 or mode=2)", path,
                                 param));
            }
            begin = end + 1;
        }
        return mode;
    }

    void add_part(std::size_t i, const InputBinding& b) {
        if (!open_) fail(i, ".isPartOfComposite", "a composite part must follow a composite binding");
        ActionBinding& composite = map_.action_bindings[open_->action][open_->binding];
        const std::string& action = map_.actions[open_->action].name;
        // A part may leave its action empty and then feeds the composite's action; if it names
        // one, it must be the same.
        if (!b.action.empty() && b.action != action) {
            fail(i, ".action",
                 fmt::format("the part feeds \"{}\" but its composite feeds \"{}\"", b.action, action));
        }
        std::size_t part = 0;
        if (b.name == "up") {
            part = static_cast<std::size_t>(CompositePart::up);
        } else if (b.name == "down") {
            part = static_cast<std::size_t>(CompositePart::down);
        } else if (b.name == "left") {
            part = static_cast<std::size_t>(CompositePart::left);
        } else if (b.name == "right") {
            part = static_cast<std::size_t>(CompositePart::right);
        } else {
            fail(i, ".name",
                 fmt::format("unknown composite part \"{}\" (expected up, down, left or right)", b.name));
        }
        if (composite.parts[part])
            fail(i, ".name", fmt::format("a second \"{}\" part in one composite", b.name));
        const Control c = control(i, b.path);
        if (is_vector_control(c)) {
            fail(i, ".path",
                 fmt::format("a composite part needs a single-value control, not the two-axis \"{}\"",
                             b.path));
        }
        composite.parts[part] = c;
    }

    void close_composite() {
        if (!open_) return;
        const ActionBinding& composite = map_.action_bindings[open_->action][open_->binding];
        bool any = false;
        for (const auto& p : composite.parts)
            any = any || p.has_value();
        if (!any) fail(composite.record_index, "", "the composite has no parts");
        // Once closed, a stray part later on fails in add_part() instead of joining a composite
        // that has already ended.
        open_.reset();
    }

    MapDocument& map_;
    std::string_view label_;
    std::string_view map_path_;
    std::optional<Open> open_;
};

}  // namespace

void resolve_bindings(MapDocument& map, std::string_view label, std::string_view map_path) {
    Resolver(map, label, map_path).run();
}

}  // namespace eng::input::detail
