#pragma once
/// Shows the coins a player collects: every coin credited from one of `piles` pops a "+N" over its
/// pile (the sum grows while coins keep coming) and sends a coin sprite from where it arrived up to
/// the coin counter.
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Tarnwick::Woldkeep {

class CoinSpawner;

class CoinFeedback : public eng::Component {
  public:
    std::vector<eng::Ref<CoinSpawner>> piles;
    /// Height of the "+N" above its pile.
    float popHeight = 1.5f;

    void on_create() override;
    void on_destroy() override;

  private:
    void Credited(CoinSpawner* pile, int value, glm::vec3 arrival);
    std::vector<std::pair<eng::Ref<CoinSpawner>, std::uint64_t>> subscribed_;
};

}  // namespace Tarnwick::Woldkeep
