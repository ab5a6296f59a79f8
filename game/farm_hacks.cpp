/*
 * Carries out the developer cheats on the farm. While the component is enabled it listens to one
 * static event, and `Handle` maps each cheat value to one action. The cheats leave nothing behind
 * in the component: they act on the referenced currency or tutorial, on the colour registry, on
 * the engine's clock, or on the pads found in the current world.
 */
#include "game/farm_hacks.h"

#include <cmath>

#include "economy/currency.h"
#include "economy/tile.h"
#include "economy/tile_buyer.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "engine/platform/number_format.h"
#include "engine/time/clock.h"
#include "game/wool_color_manager.h"
#include "tutorial/tutorial.h"

namespace Tarnwick::Woldkeep {

using Hacks::Hack;

void FarmHacks::on_enable() {
    // The flag pairs each add with one remove, so a repeated enable cannot make a single cheat run
    // twice.
    if (subscribed_) return;
    Hacks::HackerHelper::OnMustHack.add(this, &FarmHacks::Handle);
    subscribed_ = true;
}

void FarmHacks::on_disable() {
    if (!subscribed_) return;
    Hacks::HackerHelper::OnMustHack.remove(this, &FarmHacks::Handle);
    subscribed_ = false;
}

void FarmHacks::Handle(Hack hack) {
    switch (hack) {
        case Hack::MoreCurrency:
            AddCoins();
            break;
        case Hack::Unlock:
            UnlockColours();
            break;
        case Hack::TimeScale:
            NextTimeScale();
            break;
        case Hack::BuyNextTile:
            if (!BuyNextTile()) eng::log::info("HackHelper: no tile is for sale");
            break;
        case Hack::SkipTutorial:
            if (Tutorials::Tutorial* t = tutorial.get())
                t->Skip();
            else
                eng::log::info("HackHelper: the farm has no tutorial to skip");
            break;
        default:
            break;  // the farm has no lives or levels
    }
}

void FarmHacks::AddCoins() {
    if (Bank::Currency* c = currency.get()) c->Gain(coinsToAdd);
}

void FarmHacks::UnlockColours() {
    WoolColorManager::RegisterColorOfSheep(SheepTag::Black);
    WoolColorManager::RegisterColorOfSheep(SheepTag::Purple);
}

void FarmHacks::NextTimeScale() {
    // An empty list has no entry 0 to fall back to, so the lookup below would read out of range.
    if (timeScales.empty()) return;
    const float now = eng::time::time_scale();
    std::size_t i = 0;
    // Compares with a tolerance because the scales are floats. When no entry matches, `i` ends at
    // the list's size.
    while (i < timeScales.size() && std::abs(timeScales[i] - now) > 1e-4f)
        ++i;
    // With 1, 2, 4, 8: at 2, `i` is 1 and the next is 4; at 8, (3 + 1) % 4 wraps to 1. A current
    // scale of 3 is not listed, so the cycle starts at the first entry.
    const float next = timeScales[i < timeScales.size() ? (i + 1) % timeScales.size() : 0];
    eng::time::set_time_scale(next);
    eng::log::info("HackHelper: time scale " + eng::text::format_float_g7(next));
}

bool FarmHacks::BuyNextTile() {
    std::vector<ForgewellFramework::TileBuyer*> pads;
    eng::World::current().find_all(pads);
    for (ForgewellFramework::TileBuyer* pad : pads) {
        ForgewellFramework::Tile* tile = pad->tile.get();
        // Takes the first pad, in the order found, whose tile is available, that is active in the
        // scene and that still has something to pay.
        if (tile == nullptr || tile->CurrentState() != ForgewellFramework::TileState::Available) continue;
        if (!pad->scene_object().active_in_hierarchy() || pad->CurrentCost() <= 0) continue;
        pad->BuyNow();
        return true;
    }
    return false;
}

}  // namespace Tarnwick::Woldkeep

WK_COMPONENT(Tarnwick::Woldkeep::FarmHacks, "Tarnwick.Woldkeep.FarmHacks") {
    using Tarnwick::Woldkeep::FarmHacks;
    f.field("currency", &FarmHacks::currency);
    f.field("coinsToAdd", &FarmHacks::coinsToAdd);
    f.field("tutorial", &FarmHacks::tutorial);
    f.field("timeScales", &FarmHacks::timeScales);
}
