#pragma once
/// Reading an action document into plain records (private to the input folder).
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/action_binding.h"
#include "engine/input/input_action.h"
#include "engine/input/input_binding.h"

namespace eng::input::detail {

/// One map of a document, its bindings resolved per action.
struct MapDocument {
    std::string name;
    std::string id;
    std::vector<InputActionSettings> actions;
    std::vector<InputBinding> bindings;
    /// For each action, in the order of `actions`, its resolved bindings.
    std::vector<std::vector<ActionBinding>> action_bindings;
};

/// A whole document.
struct ActionDocument {
    std::string name;
    std::vector<MapDocument> maps;
    std::vector<ControlScheme> control_schemes;
};

/// Parses and checks a document; throws InputActionError (see `InputActionAsset::from_json`).
ActionDocument parse_action_document(std::string_view json_text, std::string_view source);

/// Resolves the binding records of `map` into `map.action_bindings`. `label` starts every error
/// message; `map_path` is the map's JSON path ("maps[0]").
void resolve_bindings(MapDocument& map, std::string_view label, std::string_view map_path);

}  // namespace eng::input::detail
