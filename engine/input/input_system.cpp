#include "engine/input/input_system.h"

#include <algorithm>
#include <vector>

#include "engine/input/input_action_asset.h"
#include "engine/platform/log.h"

namespace eng::input {
namespace {

struct Registry {
    std::vector<InputActionAsset*> assets;    // live and undisposed, in creation order
    std::vector<InputActionAsset*> snapshot;  // reused by every update
    bool updating = false;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void InputSystem::add(InputActionAsset* asset) {
    registry().assets.push_back(asset);
}

void InputSystem::remove(InputActionAsset* asset) {
    std::erase(registry().assets, asset);
}

void InputSystem::update() {
    Registry& r = registry();
    if (r.updating) {
        log::error("[input] InputSystem::update called from an input callback; ignored");
        return;
    }
    struct Guard {
        Registry& r;
        explicit Guard(Registry& registry) : r(registry) { r.updating = true; }
        ~Guard() { r.updating = false; }
    } guard(r);
    // Assets created meanwhile wait for the next update; disposed ones drop out of `assets`.
    r.snapshot.assign(r.assets.begin(), r.assets.end());
    for (InputActionAsset* asset : r.snapshot) {
        if (std::find(r.assets.begin(), r.assets.end(), asset) == r.assets.end()) continue;
        asset->evaluate();
    }
}

}  // namespace eng::input
