/*
 * Turns a parsed action document into maps that own their actions, answers look-ups by name, and
 * passes enabling, disabling and evaluation down to each map. An asset joins the list of
 * InputSystem at the end of from_json and leaves it in dispose, which the destructor also runs.
 * Between those two points InputSystem::update() reaches the actions through evaluate(), and
 * disposed_ stops that walk when a callback disposes the asset midway.
 */
#include "engine/input/input_action_asset.h"

#include <fmt/format.h>

#include "engine/input/action_document.h"
#include "engine/input/input_error.h"
#include "engine/input/input_system.h"

namespace eng::input {

std::unique_ptr<InputActionAsset> InputActionAsset::from_json(std::string_view json_text,
                                                              std::string_view source) {
    detail::ActionDocument doc = detail::parse_action_document(json_text, source);
    std::unique_ptr<InputActionAsset> asset(new InputActionAsset());
    asset->name_ = std::move(doc.name);
    asset->control_schemes_ = std::move(doc.control_schemes);
    for (detail::MapDocument& m : doc.maps) {
        auto map = std::make_unique<InputActionMap>(*asset, std::move(m.name), std::move(m.id));
        // The actions and action_bindings vectors run in parallel: entry a of one belongs to entry
        // a of the other, so both must keep the same length and order.
        for (std::size_t a = 0; a < m.actions.size(); ++a) {
            map->actions_.push_back(std::make_unique<InputAction>(*map, std::move(m.actions[a]),
                                                                  std::move(m.action_bindings[a])));
        }
        map->bindings_ = std::move(m.bindings);
        asset->maps_.push_back(std::move(map));
    }
    // Registered last: if an earlier step throws, the asset is destroyed without ever having been
    // in the update list, and the removal in dispose finds nothing to erase.
    InputSystem::add(asset.get());
    return asset;
}

InputActionAsset::~InputActionAsset() {
    dispose();
}

InputActionMap* InputActionAsset::find_map(std::string_view name) const {
    for (const auto& m : maps_) {
        if (m->name() == name) return m.get();
    }
    return nullptr;
}

InputActionMap& InputActionAsset::get_map(std::string_view name) const {
    if (InputActionMap* m = find_map(name)) return *m;
    throw InputActionError(fmt::format("input actions '{}': no map '{}'", name_, name));
}

InputAction* InputActionAsset::find_action(std::string_view path) const {
    const std::size_t slash = path.find('/');
    // "Player/Jump" splits at index 6 into map "Player" and action "Jump". Only the first slash
    // counts, and an unknown map gives null rather than a search of the other maps.
    if (slash != std::string_view::npos) {
        const InputActionMap* m = find_map(path.substr(0, slash));
        return m ? m->find_action(path.substr(slash + 1)) : nullptr;
    }
    for (const auto& m : maps_) {
        if (InputAction* a = m->find_action(path)) return a;
    }
    return nullptr;
}

InputAction& InputActionAsset::get_action(std::string_view path) const {
    if (InputAction* a = find_action(path)) return *a;
    throw InputActionError(fmt::format("input actions '{}': no action '{}'", name_, path));
}

int InputActionAsset::control_scheme_index(std::string_view name) const {
    for (std::size_t i = 0; i < control_schemes_.size(); ++i) {
        if (control_schemes_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const ControlScheme* InputActionAsset::find_control_scheme(std::string_view name) const {
    const int i = control_scheme_index(name);
    return i < 0 ? nullptr : &control_schemes_[static_cast<std::size_t>(i)];
}

void InputActionAsset::enable() {
    for (const auto& m : maps_)
        m->enable();
}

void InputActionAsset::disable() {
    for (const auto& m : maps_)
        m->disable();
}

bool InputActionAsset::enabled() const {
    for (const auto& m : maps_) {
        if (m->enabled()) return true;
    }
    return false;
}

void InputActionAsset::dispose() {
    // The destructor calls this again after an explicit dispose, so a second run must do nothing.
    if (disposed_) return;
    // Callbacks go first, so that disabling raises nothing.
    for (const auto& m : maps_) {
        for (const auto& a : m->actions())
            a->remove_all_callbacks();
    }
    disable();
    disposed_ = true;
    InputSystem::remove(this);
}

void InputActionAsset::evaluate() {
    for (const auto& m : maps_) {
        if (disposed_) return;
        m->evaluate();
    }
}

}  // namespace eng::input
