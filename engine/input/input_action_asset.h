#pragma once
/// A set of action maps and control schemes built from an action document (JSON).
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_action_map.h"
#include "engine/input/input_binding.h"

namespace eng::input {

/// An action asset. Every live asset that is not disposed is evaluated by `InputSystem::update()`,
/// in creation order. Assets are handed out by `from_json` and never move.
///
/// Never destroy an asset from inside one of its own callbacks; `dispose()` it instead (it may be
/// destroyed after the update returns).
class InputActionAsset {
  public:
    /// Builds an asset from an action document:
    /// `{"name", "maps": [{"name", "id", "actions": [{"name", "type", "id", "expectedControlType",
    /// "processors", "interactions", "initialStateCheck"}], "bindings": [{"name", "id", "path",
    /// "interactions", "processors", "groups", "action", "isComposite", "isPartOfComposite"}]}],
    /// "controlSchemes": [{"name", "bindingGroup", "devices": [{"devicePath", "isOptional",
    /// "isOR"}]}]}`. Every action starts disabled.
    /// Throws InputActionError naming `source` (or the document's name), the JSON path and the
    /// problem: invalid JSON, a missing or mistyped field, an unknown action type, an unknown
    /// control path, a malformed composite, a binding to an unknown action, duplicate names, or
    /// processors and interactions (which this system does not apply).
    static std::unique_ptr<InputActionAsset> from_json(std::string_view json_text,
                                                       std::string_view source = {});

    /// Disposes the asset.
    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    /// The document's name (or the source it was read from, when the document has none).
    const std::string& name() const { return name_; }

    /// The maps, in document order.
    std::span<const std::unique_ptr<InputActionMap>> maps() const { return maps_; }
    /// The map with that exact name, or null.
    InputActionMap* find_map(std::string_view name) const;
    /// The map with that exact name; throws InputActionError naming it.
    InputActionMap& get_map(std::string_view name) const;
    /// The action at "Map/Action", or the first action named "Action" in map order; or null.
    InputAction* find_action(std::string_view path) const;
    /// As `find_action`; throws InputActionError naming the action when there is none.
    InputAction& get_action(std::string_view path) const;

    /// The control schemes, in document order.
    std::span<const ControlScheme> control_schemes() const { return control_schemes_; }
    /// Index of the scheme with that exact name, or -1.
    int control_scheme_index(std::string_view name) const;
    /// The scheme with that exact name, or null.
    const ControlScheme* find_control_scheme(std::string_view name) const;

    /// Enables every action. Does nothing once disposed.
    void enable();
    /// Disables every action (those in progress raise canceled).
    void disable();
    /// True when at least one action is enabled.
    bool enabled() const;

    /// Removes every callback, disables every action and leaves the update: from now on the asset
    /// raises nothing and cannot be enabled again. The maps and actions stay readable.
    void dispose();
    /// Whether `dispose()` ran.
    bool disposed() const { return disposed_; }

  private:
    friend class InputSystem;

    InputActionAsset() = default;
    void evaluate();

    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<ControlScheme> control_schemes_;
    bool disposed_ = false;
};

}  // namespace eng::input
