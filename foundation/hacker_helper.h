#pragma once
/// Cheat keys for developers: each mapping ties a key to a cheat; a key that goes down raises
/// `OnMustHack` with its cheat (logged with `logHacks`), and the debug console lists each one as a
/// button. A build for players (WK_CHEATS off) ignores the keys and lists nothing.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/event/event.h"
#include "engine/input/key.h"

namespace Tarnwick::Hacks {

enum class Hack : int {
    MoreLives = 0,
    MoreCurrency = 1,
    SkipLevel = 2,
    Win = 3,
    Lose = 4,
    StartTutorial = 5,
    // The farm's own.
    Unlock = 6,
    TimeScale = 7,
    BuyNextTile = 8,
    SkipTutorial = 9,
};

const char* HackName(Hack hack);

/// Whether cheats are built in.
bool CheatsEnabled();

struct HackKeyMapping {
    Hack hack = Hack::MoreCurrency;
    /// A key name of the input system: "1", "c", "space" ...
    std::string InputKeyCode;
};

class HackerHelper : public eng::Component {
  public:
    inline static eng::StaticEvent<Hack> OnMustHack;
    std::vector<HackKeyMapping> hackKeyMappings;
    bool logHacks = true;

    /// Raises `OnMustHack(hack)` (logged with `logHacks`).
    void Trigger(Hack hack);

    void on_create() override;
    void on_frame() override;
    void on_destroy() override;

  private:
    std::vector<eng::input::NamedKey> keys_;  // one per mapping
};

}  // namespace Tarnwick::Hacks
