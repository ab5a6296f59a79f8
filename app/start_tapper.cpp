#include "app/start_tapper.h"

#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/input/devices.h"
#include "engine/input/screen.h"
#include "levels/screens.h"

namespace app {

bool TapToPlayWaiting() {
    eng::World* world = eng::World::current_or_null();
    if (world == nullptr) return false;
    // The world's list of enabled tap screens, not a walk over every object each frame (the
    // screen stays in the scene, enabled, for the whole level).
    const auto& screens = world->enabled_components<Tarnwick::ForgewellFramework::TapToPlay>();
    return !screens.empty() && screens.front()->waitingForTap;
}

void StartTapper::on_frame() {
    const glm::vec2 centre = eng::input::screen().size() * 0.5f;
    // Down in one frame, up in the next: a tap well under the longest tap.
    if (down_) {
        feed_.up(finger_id, centre);
        down_ = false;
    } else if (TapToPlayWaiting()) {
        feed_.down(finger_id, centre);
        down_ = true;
    }
}

}  // namespace app
