#pragma once
// Turns a wanted walking direction into the touches a player's finger would make on the
// touch-drag joystick: the finger comes down at the screen's centre and rests at an offset that
// gives exactly the wanted deflection; a lifted finger stops the herder. The finger goes through
// the pointer feed a window uses, so a press on a UI graphic belongs to the UI, as a player's does.
#include <glm/glm.hpp>

#include "engine/ui/pointer_feed.h"

namespace app::autoplay {

class TouchSteering {
public:
    /// `direction`: x → world +x, y → world +z; its length (at most 1) is the speed fraction. A
    /// length below `stop_length` lifts the finger.
    void Steer(glm::vec2 direction);
    /// Lifts the finger if it is down.
    void Release();
    bool FingerDown() const { return down_; }
    /// A tap (down now, up at the next call of `Steer`/`Release`/`Tap`) at a screen position.
    void Tap(glm::vec2 screen);
    /// The feed the finger goes through.
    eng::ui::PointerFeed& Feed() { return feed_; }

    static constexpr float stop_length = 0.05f;
    /// The finger the bot uses (a platform touch id no window hands out).
    static constexpr long long finger_id = 7001;

private:
    void EndTap();

    eng::ui::PointerFeed feed_;
    bool down_ = false;
    bool tapping_ = false;
    glm::vec2 tapAt_{0.0f};
    bool jitter_ = false;
    glm::vec2 centre_{0.0f};
};

}  // namespace app::autoplay
