#pragma once
/// The farm's answers to the developer cheats (`HackerHelper::OnMustHack`): more coins, every wool
/// colour unlocked, the next time scale, the next tile bought free.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "foundation/hacker_helper.h"

namespace Tarnwick::Bank {
class Currency;
}

namespace Tarnwick::Tutorials {
class Tutorial;
}

namespace Tarnwick::Woldkeep {

class FarmHacks : public eng::Component {
  public:
    eng::Ref<Bank::Currency> currency;
    int coinsToAdd = 1000;
    /// The farm's tutorial: the skip cheat finishes it.
    eng::Ref<Tutorials::Tutorial> tutorial;
    /// Cycled through by the time-scale cheat.
    std::vector<float> timeScales{1, 2, 4, 8};

    void on_enable() override;
    void on_disable() override;

    void Handle(Hacks::Hack hack);
    void AddCoins();
    void UnlockColours();
    void NextTimeScale();
    /// False when no tile is for sale.
    bool BuyNextTile();

  private:
    bool subscribed_ = false;
};

}  // namespace Tarnwick::Woldkeep
