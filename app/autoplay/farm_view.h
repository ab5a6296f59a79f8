#pragma once
// What the bot sees of the farm: the parts it acts on, found by their component types and fields
// (never by object names). Refreshed at every decision; the raw pointers live until the next
// refresh of the same frame's decisions, the references across frames.
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"

namespace eng {
class Collider;
class World;
}  // namespace eng
namespace Tarnwick::Bank {
class Currency;
}
namespace Tarnwick::ForgewellFramework {
class Buyable;
class BuildingUpgradeBuyer;
class ResourceHolder;
class ResourceTrader;
class TriggerEventSender;
}  // namespace Tarnwick::ForgewellFramework
namespace Tarnwick::Woldkeep {
class CoinSpawner;
class Sheep;
class SheepMachine;
class SheepManager;
class Upgrader;
class UpgraderScreen;
class Woldkeep;
}  // namespace Tarnwick::Woldkeep
namespace Tarnwick::Upgrades {
class Upgrade;
}
namespace eng::ui {
class Button;
}

namespace app::autoplay {

struct FarmView {
    /// The herder the player steers: a herding character with a character control.
    eng::Ref<Tarnwick::Woldkeep::Woldkeep> herder;
    /// What the pads are paid in (the coins).
    eng::Ref<Tarnwick::Bank::Currency> coins;

    std::vector<Tarnwick::Woldkeep::Sheep*> sheep;
    std::vector<Tarnwick::Woldkeep::SheepMachine*> machines;
    std::vector<Tarnwick::ForgewellFramework::ResourceTrader*> traders;
    std::vector<Tarnwick::ForgewellFramework::Buyable*> pads;
    std::vector<Tarnwick::ForgewellFramework::BuildingUpgradeBuyer*> buildingPads;
    std::vector<Tarnwick::Woldkeep::CoinSpawner*> coinPiles;
    /// The pens' managers: each feeds its pen's sheep into its own queue.
    std::vector<Tarnwick::Woldkeep::SheepManager*> managers;

    /// The upgrade station and the screen it opens.
    eng::Ref<Tarnwick::Woldkeep::Upgrader> station;
    eng::Ref<Tarnwick::Woldkeep::UpgraderScreen> stationScreen;

    /// One upgrade the station's screen sells, with its buy button.
    struct Offer {
        Tarnwick::Upgrades::Upgrade* upgrade = nullptr;
        eng::ui::Button* button = nullptr;
        int cost = 0;  ///< the price of its next level
    };
    /// A few offers, held in place (the station sells four upgrades; deciding allocates nothing).
    class Offers {
    public:
        static constexpr std::size_t kCapacity = 4;
        const Offer* begin() const { return items_.data(); }
        const Offer* end() const { return items_.data() + count_; }
        bool empty() const { return count_ == 0; }
        std::size_t size() const { return count_; }
        const Offer& front() const { return items_[0]; }
        /// Adds `offer` at the end; past the capacity it is dropped.
        void push_back(const Offer& offer) {
            if (count_ < kCapacity) items_[count_++] = offer;
        }
        /// Keeps only the offers `keep` accepts, in their order.
        template <class Keep>
        void keep_if(Keep keep) {
            std::size_t n = 0;
            for (std::size_t i = 0; i < count_; ++i)
                if (keep(items_[i])) items_[n++] = items_[i];
            count_ = n;
        }
        /// Orders the offers by cost, cheapest first; equal costs keep their order.
        void sort_by_cost() {
            for (std::size_t i = 1; i < count_; ++i)
                for (std::size_t j = i; j > 0 && items_[j].cost < items_[j - 1].cost; --j)
                    std::swap(items_[j], items_[j - 1]);
        }

    private:
        std::array<Offer, kCapacity> items_{};
        std::size_t count_ = 0;
    };
    /// The screen's upgrades that have a next level, cheapest first.
    Offers StationOffers() const;

    void Refresh(eng::World& world);

    Tarnwick::ForgewellFramework::ResourceHolder* HerderHolder() const;
    glm::vec3 HerderPosition() const;
    int CoinBalance() const;
};

/// The centre of a UI widget on the screen (pixels, bottom-left origin).
glm::vec2 ScreenCentre(const eng::ui::Button& button);
/// The collider of a trigger sender, if it is live and active.
eng::Collider* VolumeOf(const Tarnwick::ForgewellFramework::TriggerEventSender* sender);
/// Whether `p` stands inside the collider's world box (horizontally, a margin inside its edges).
bool StandsIn(const eng::Collider& volume, glm::vec3 p);
/// Number of units of every kind in the holder's current pack.
int HeldCount(const Tarnwick::ForgewellFramework::ResourceHolder& holder);
/// Room left in the holder (capacity total less what it holds).
int RoomLeft(const Tarnwick::ForgewellFramework::ResourceHolder& holder);

}  // namespace app::autoplay
