#pragma once
/// A named group of actions and the bindings that feed them.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_action.h"
#include "engine/input/input_binding.h"

namespace eng::input {

class InputActionAsset;

/// An action map of an asset. Lives as long as its asset; address stable.
class InputActionMap {
  public:
    /// Built by its asset from the document.
    InputActionMap(InputActionAsset& asset, std::string name, std::string id);
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    /// The map's name, unique in its asset.
    const std::string& name() const { return name_; }
    /// The document's identifier string (may be empty).
    const std::string& id() const { return id_; }
    /// The asset the map belongs to.
    InputActionAsset& asset() const { return asset_; }

    /// The actions, in document order.
    std::span<const std::unique_ptr<InputAction>> actions() const { return actions_; }
    /// The action with that exact name, or null.
    InputAction* find_action(std::string_view name) const;
    /// The action with that exact name; throws InputActionError naming the action and the map.
    InputAction& get_action(std::string_view name) const;
    /// The binding records, in document order.
    std::span<const InputBinding> bindings() const { return bindings_; }

    /// Enables every action of the map.
    void enable();
    /// Disables every action of the map (those in progress raise canceled).
    void disable();
    /// True when at least one action of the map is enabled.
    bool enabled() const;

  private:
    friend class InputActionAsset;

    void evaluate();

    InputActionAsset& asset_;
    std::string name_;
    std::string id_;
    std::vector<std::unique_ptr<InputAction>> actions_;
    std::vector<InputBinding> bindings_;
};

}  // namespace eng::input
