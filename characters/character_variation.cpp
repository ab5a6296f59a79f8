/*
 * Gives each variation a private clone of its brain and turns level changes of the speed upgrade
 * into an event carrying the new speed. Loading subscribes to the upgrade, the handler converts
 * the level into a value, and destruction takes the listener off again. The registrations at the
 * end expose the authored references and upgrades, which the derived kinds take over through their
 * base.
 */
#include "characters/character_variation.h"

#include "characters/brain.h"
#include "characters/npc_variation.h"
#include "characters/player_variation.h"
#include "engine/data/asset_database.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"

namespace Tarnwick::ForgewellFramework {

CharacterBrain* CharacterVariation::Brain() {
    if (!brainInstanced) {
        CharacterBrain* authored = brain.get();
        eng::AssetDatabase* db = eng::AssetDatabase::current_or_null();
        // A failure is not remembered, so a later call tries again once both the authored brain
        // and the database are there.
        if (authored == nullptr || db == nullptr) return nullptr;
        brainInstanced = &db->clone_as(*authored);
    }
    return brainInstanced.get();
}

void CharacterVariation::on_loaded() {
    Upgrades::Upgrade* speed = movementSpeedUpgrade.Upgrade();
    // Loading twice with the same upgrade must leave one listener, or each level change would
    // raise the speed event twice.
    if (speed == nullptr || subscribedSpeedUpgrade_ == speed) return;
    subscribedSpeedUpgrade_ = speed;
    // The upgrade may outlive this variation: the listener checks that it is still alive.
    eng::Ref<CharacterVariation> self(this);
    speedConnection_ = speed->OnUpdateLevel.add([self](int oldLevel, int newLevel) {
        if (CharacterVariation* v = self.get()) v->HandleSpeedLevelChanged(oldLevel, newLevel);
    });
}

CharacterVariation::~CharacterVariation() {
    // The reference is empty when the upgrade went first; its listener list is then gone too and
    // nothing is left to remove.
    if (Upgrades::Upgrade* speed = subscribedSpeedUpgrade_.get())
        speed->OnUpdateLevel.remove(speedConnection_);
}

void CharacterVariation::HandleSpeedLevelChanged(int /*oldLevel*/, int newLevel) {
    // The value comes from the level handed in, so it does not depend on what the upgrade itself
    // reports during the event.
    OnMoveSpeedChanged.raise(movementSpeedUpgrade.GetValue<float>(newLevel));
}

}  // namespace Tarnwick::ForgewellFramework

namespace fw = Tarnwick::ForgewellFramework;

WK_ASSET(fw::CharacterVariation, "Tarnwick.ForgewellFramework.CharacterVariation") {
    f.field("characterTemplate", &fw::CharacterVariation::characterTemplate);
    f.field("brain", &fw::CharacterVariation::brain);
    f.field("capacityUpgrade", &fw::CharacterVariation::capacityUpgrade);
    f.field("movementSpeedUpgrade", &fw::CharacterVariation::movementSpeedUpgrade);
    f.field("resourceGatherUpgrade", &fw::CharacterVariation::resourceGatherUpgrade);
}
WK_ASSET(fw::PlayerVariation, "Tarnwick.ForgewellFramework.PlayerVariation") {
    f.base<fw::CharacterVariation>();
}
WK_ASSET(fw::NPCVariation, "Tarnwick.ForgewellFramework.NPCVariation") {
    f.base<fw::CharacterVariation>();
}
WK_ASSET(fw::ConsumerVariation, "Tarnwick.ForgewellFramework.ConsumerVariation") {
    f.base<fw::CharacterVariation>();
}
WK_ASSET(fw::HelperVariation, "Tarnwick.ForgewellFramework.HelperVariation") {
    f.base<fw::CharacterVariation>();
}
