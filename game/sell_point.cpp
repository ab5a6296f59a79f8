/*
 * Swaps two objects according to whether this point's wool colour is unlocked. The state is
 * checked once on start, and later unlocks arrive through a static event that is listened to from
 * creation to destruction.
 */
#include "game/sell_point.h"

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "game/wool_color_manager.h"

namespace Tarnwick::Woldkeep {

void SellPoint::on_create() { WoolColorManager::OnColorUnlocked.add(this, &SellPoint::OnColorUnlocked); }

void SellPoint::on_destroy() { WoolColorManager::OnColorUnlocked.remove(this, &SellPoint::OnColorUnlocked); }

// An unlocked colour keeps the look as authored.
void SellPoint::on_start() {
    if (!WoolColorManager::HaveUnlockedColorOfSheep(sheepTag)) ShowUnlocked(false);
}

void SellPoint::OnColorUnlocked(SheepTag tag) {
    // The event is shared by all colours, so those of other sell points are ignored here.
    if (tag == sheepTag) ShowUnlocked(true);
}

void SellPoint::ShowUnlocked(bool unlocked) {
    // Either object may be missing; the other is still switched.
    if (eng::SceneObject* locked = lockedObject.get()) locked->set_active(!unlocked);
    if (eng::SceneObject* open = unlockedObject.get()) open->set_active(unlocked);
}

}  // namespace Tarnwick::Woldkeep

using Tarnwick::Woldkeep::SellPoint;
WK_COMPONENT(SellPoint, "Tarnwick.Woldkeep.SellPoint") {
    f.field("lockedObject", &SellPoint::lockedObject);
    f.field("unlockedObject", &SellPoint::unlockedObject);
    f.field("sheepTag", &SellPoint::sheepTag);
}
