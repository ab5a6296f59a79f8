#pragma once
// A stand-in player for runs nobody watches: while the tap-to-play screen waits, it taps the
// middle of the screen through the pointer feed, as a finger would.
#include "engine/core/component.h"
#include "engine/ui/pointer_feed.h"

namespace app {

/// True while a tap-to-play screen of the loaded scene waits for its tap.
bool TapToPlayWaiting();

class StartTapper : public eng::Component {
  public:
    /// Its taps follow from the game's state, so a replay makes them again: they are not recorded.
    StartTapper() { feed_.journaled = false; }
    void on_frame() override;

    /// The finger it taps with (a platform touch id no window hands out).
    static constexpr long long finger_id = 7002;

  private:
    eng::ui::PointerFeed feed_;
    bool down_ = false;
};

}  // namespace app
