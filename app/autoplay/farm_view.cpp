/*
 * Gathers the farm's parts from the world and answers the small questions the bot's tasks ask
 * about them. Refresh has to run first: it copies the lists of enabled components and looks up the
 * herder, the coins, the station and its screen, which the other FarmView methods then read. Where
 * such a reference is empty they give null, the origin, zero or no offers. The free functions
 * measure widgets, trigger volumes and packs, and keep no state.
 */
#include "app/autoplay/farm_view.h"

#include <algorithm>

#include "characters/character_control.h"
#include "economy/building_upgrade_buyer.h"
#include "economy/buyable.h"
#include "economy/currency.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "economy/coin_spawner.h"
#include "game/sheep.h"
#include "game/sheep_machine.h"
#include "game/sheep_manager.h"
#include "game/woldkeep.h"
#include "resources/resource_holder.h"
#include "resources/resource_trader.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "resources/trigger_event_sender.h"
#include "upgrades/attribute_types.h"
#include "upgrades/upgrade.h"
#include "upgrades/upgrader.h"
#include "upgrades/upgrader_screen.h"

namespace app::autoplay {

using Tarnwick::ForgewellFramework::ResourceHolder;

namespace {

template <class T>
void CopyEnabled(eng::World& world, std::vector<T*>& into) {
    const std::vector<T*>& live = world.enabled_components<T>();
    into.assign(live.begin(), live.end());
}

}  // namespace

// The lists are replaced at each call, but the station, screen and coins are searched for only
// while their reference is empty, and the herder also once it is inactive. The pad lists must be
// filled before the coins are looked up, as the currency is read from them.
void FarmView::Refresh(eng::World& world) {
    if (!herder || !herder->scene_object().active_in_hierarchy()) {
        herder = nullptr;
        std::vector<Tarnwick::Woldkeep::Woldkeep*> herders;
        world.find_all(herders);
        for (auto* w : herders) {
            if (!w->get_component<Tarnwick::ForgewellFramework::CharacterControl>()) continue;
            // The herder the player steers carries the wool; a helper that only herds does not.
            if (!herder || (w->holder && !herder->holder)) herder = w;
        }
    }
    // The world keeps these lists current; copying them into vectors that keep their capacity
    // reads the scene without going through every object (none of these parts is ever disabled
    // on its own, so they are the same as what a search of the active objects finds).
    CopyEnabled(world, sheep);
    CopyEnabled(world, machines);
    CopyEnabled(world, traders);
    CopyEnabled(world, pads);
    CopyEnabled(world, buildingPads);
    CopyEnabled(world, coinPiles);
    CopyEnabled(world, managers);
    if (!station) {
        std::vector<Tarnwick::Woldkeep::Upgrader*> found;
        world.find_all(found);
        if (!found.empty()) station = found.front();
    }
    if (!stationScreen) {
        // The screen's root is hidden until the station is entered: look among inactive ones too.
        for (eng::SceneObject* o : world.objects())
            if (auto* screen = o ? o->get_component<Tarnwick::Woldkeep::UpgraderScreen>() : nullptr) {
                stationScreen = screen;
                break;
            }
    }
    // The first pad with a currency settles what counts as coins; building pads are asked only if
    // no other pad has one. StartPay passes over pads with a different currency.
    if (!coins) {
        for (auto* pad : pads)
            if (pad->currency) {
                coins = pad->currency;
                break;
            }
        if (!coins)
            for (auto* pad : buildingPads)
                if (pad->currency) {
                    coins = pad->currency;
                    break;
                }
    }
}

ResourceHolder* FarmView::HerderHolder() const { return herder ? herder->holder.get() : nullptr; }

glm::vec3 FarmView::HerderPosition() const { return herder ? herder->transform().position() : glm::vec3(0.0f); }

int FarmView::CoinBalance() const { return coins ? coins->CurrentValue() : 0; }

FarmView::Offers FarmView::StationOffers() const {
    Offers offers;
    Tarnwick::Woldkeep::UpgraderScreen* screen = stationScreen.get();
    if (screen == nullptr) return offers;
    // Row order decides between equal costs, as the sort is stable. Offers holds four, so a fifth
    // row could be dropped silently.
    const std::pair<Tarnwick::Upgrades::Upgrade*, eng::ui::Button*> rows[] = {
        {screen->shearerUpgrade.get(), screen->upgradeShearerButton.get()},
        {screen->queueUpgrade.get(), screen->upgradeQueueButton.get()},
        {screen->customerFrequencyUpgrade.get(), screen->upgradeCustomerFrequencyButton.get()},
        {screen->salesPriceUpgrade.get(), screen->upgradeSalesPriceButton.get()}};
    for (const auto& [upgrade, button] : rows) {
        if (upgrade == nullptr || button == nullptr || upgrade->IsMaxedOut()) continue;
        auto* price = upgrade->CostAttribute();
        if (price == nullptr) continue;
        offers.push_back({upgrade, button, price->NextValue()});
    }
    offers.sort_by_cost();
    return offers;
}

// The rect's centre is relative to its transform, so it is scaled before being added: position
// (300, 100), local centre (50, 20) and scale 2 give (400, 140).
glm::vec2 ScreenCentre(const eng::ui::Button& button) {
    const auto* rect = button.get_component<eng::ui::RectTransform>();
    if (rect == nullptr) return glm::vec2(button.transform().position());
    const glm::vec3 at = rect->transform().position();
    const glm::vec3 scale = rect->transform().lossy_scale();
    return glm::vec2(at) + rect->rect().center() * glm::vec2(scale);
}

// A sender with no collider assigned falls back on one found through its own components. The task
// code skips a target when this gives null.
eng::Collider* VolumeOf(const Tarnwick::ForgewellFramework::TriggerEventSender* sender) {
    if (sender == nullptr || !sender->scene_object().active_in_hierarchy()) return nullptr;
    eng::Collider* c = sender->myCollider.get();
    if (c == nullptr) c = sender->get_component<eng::Collider>();
    return c;
}

bool StandsIn(const eng::Collider& volume, glm::vec3 p) {
    const eng::Bounds b = volume.bounds();
    // The margin is capped at half the half-width so that a narrow box keeps an inside: a
    // half-width of 2 accepts offsets up to 1.7, one of 0.4 up to 0.2.
    const float mx = std::min(0.3f, b.extents.x * 0.5f), mz = std::min(0.3f, b.extents.z * 0.5f);
    return std::abs(p.x - b.center.x) <= b.extents.x - mx && std::abs(p.z - b.center.z) <= b.extents.z - mz;
}

int HeldCount(const ResourceHolder& holder) { return holder.currentResources.GetTotalResourceCount(); }

int RoomLeft(const ResourceHolder& holder) {
    // Clamped because StartCollect tests for exactly zero: 12 units held against a capacity of 10
    // must give 0, not -2.
    return std::max(0, holder.maxCapacity.GetTotalResourceCount() - holder.currentResources.GetTotalResourceCount());
}

}  // namespace app::autoplay
