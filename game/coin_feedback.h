#pragma once
/// Shows the coins a player collects: every coin credited from one of `piles` pops a "+N" over its
/// pile (the sum grows while coins keep coming) and flies a coin from where it arrived up to the
/// coin counter; as each reaches the counter, `badge` beside it shows the coins of this run of
/// collecting. Emptying a pile bursts its haul from the pile to the counter as well.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Tarnwick::ForgewellFramework::CoinUI {
class CoinCollectedOnUI;
}

namespace Tarnwick::Woldkeep {

class CoinSpawner;

class CoinFeedback : public eng::Component {
  public:
    std::vector<eng::Ref<CoinSpawner>> piles;
    /// Height of the "+N" above its pile.
    float popHeight = 1.5f;
    /// The "+N" beside the counter; none: no badge.
    eng::Ref<ForgewellFramework::CoinUI::CoinCollectedOnUI> badge;

    void on_create() override;
    void on_destroy() override;

    /// Coins credited since the badge last went away (what it shows).
    int Streak() const { return streak_; }

  private:
    struct Pile {
        eng::Ref<CoinSpawner> pile;
        std::uint64_t connection = 0;
        int haul = 0;
    };
    void Credited(std::size_t index, int value, glm::vec3 arrival);
    void Arrived();
    void Emptied();
    std::vector<Pile> subscribed_;
    std::size_t last_ = 0;
    int streak_ = 0;
};

}  // namespace Tarnwick::Woldkeep
