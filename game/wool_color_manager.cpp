/*
 * Keeps one stored flag each for black and purple wool and announces a colour when its flag first
 * turns true. Sheep report their colour through the static functions, which look up the scene's
 * manager and do nothing, or answer for white only, when there is none.
 */
#include "game/wool_color_manager.h"

#include "engine/data/fields.h"
#include "engine/platform/static_registry.h"

namespace Tarnwick::Woldkeep {

WoolColorManager* WoolColorManager::Instance() {
    // The comma expression makes the static initialiser run the registration once, on the first
    // call, however often the instance is asked for.
    static const bool resetRegistered = (eng::static_registry::add([] { instance_.reset(); }), true);
    (void)resetRegistered;
    return instance_.get();
}

void WoolColorManager::on_create() {
    Instance();  // registers the reset of the cached instance
    instance_ = this;
    hasUnlockedBlack.emplace("BlackColorUnlocked", false);
    hasUnlockedPurple.emplace("PurpleColorUnlocked", false);
}

void WoolColorManager::RegisterColorOfSheep(SheepTag color) {
    WoolColorManager* manager = Instance();
    if (manager == nullptr) return;
    if (color == SheepTag::Black && !HaveUnlockedColorOfSheep(SheepTag::Black)) {
        // Listeners run before the flag is set, so one that calls `HaveUnlockedColorOfSheep` for
        // this colour still gets false.
        OnColorUnlocked.raise(SheepTag::Black);
        manager->hasUnlockedBlack->SetValue(true);
    }
    if (color == SheepTag::Purple && !HaveUnlockedColorOfSheep(SheepTag::Purple)) {
        OnColorUnlocked.raise(SheepTag::Purple);
        manager->hasUnlockedPurple->SetValue(true);
    }
}

bool WoolColorManager::HaveUnlockedColorOfSheep(SheepTag color) {
    if (color == SheepTag::White) return true;
    const WoolColorManager* manager = Instance();
    if (manager == nullptr) return false;
    switch (color) {
        case SheepTag::Black: return manager->hasUnlockedBlack->Value();
        case SheepTag::Purple: return manager->hasUnlockedPurple->Value();
        default: return false;
    }
}

}  // namespace Tarnwick::Woldkeep

WK_COMPONENT(Tarnwick::Woldkeep::WoolColorManager, "Tarnwick.Woldkeep.WoolColorManager") {}
