/*
 * Credits a coin once and then lets it linger for its visuals. Contact with the "Player" tag and
 * direct calls share the path through Collect, and a missing animator or effect skips only its own
 * step.
 */
#include "economy/currency_collectable.h"

#include "economy/currency_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/event/method_registry.h"
#include "engine/platform/log.h"

namespace Tarnwick::ForgewellFramework::CoinUI {

void CurrencyCollectable::on_create() {
    if (!anim)
        eng::log::error("[CurrencyCollectable] " + scene_object().name() +
                        " has no anim; it is collected without its animation.");
}

void CurrencyCollectable::on_trigger_enter(eng::Collider& other) {
    if (other.scene_object().compare_tag("Player")) Collect();
}

void CurrencyCollectable::Collect() {
    // The coin stays in the world for `delayToDestroyCoin` seconds after it is collected, so it
    // can be touched again; this check stops a second credit.
    if (collected) return;
    CurrencyManager::AddCurrency(value, currencyName);
    collected = true;
    if (anim) anim->set_trigger("Collect");
    eng::World& world = eng::World::current();
    if (collectFX) {
        // Detached before it is activated, so the effect no longer depends on the coin as its
        // parent; it therefore needs its own destroy call.
        collectFX->transform().set_parent(nullptr, true);
        collectFX->set_active(true);
        world.destroy(*collectFX, delayToDestroyCoin);
    }
    world.destroy(scene_object(), delayToDestroyCoin);
}

}  // namespace Tarnwick::ForgewellFramework::CoinUI

using Tarnwick::ForgewellFramework::CoinUI::CurrencyCollectable;
WK_COMPONENT(CurrencyCollectable, "Tarnwick.ForgewellFramework.CoinUI.CurrencyCollectable") {
    f.field("currencyName", &CurrencyCollectable::currencyName);
    f.field("value", &CurrencyCollectable::value);
    f.field("delayToDestroyCoin", &CurrencyCollectable::delayToDestroyCoin);
    f.field("anim", &CurrencyCollectable::anim);
    f.field("collectFX", &CurrencyCollectable::collectFX);
}
WK_EXPOSE(CurrencyCollectable, Collect);
