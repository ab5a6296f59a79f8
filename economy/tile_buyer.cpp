/*
 * Connects a pad's purchase to its tile. on_create hooks HandleBought to the pad's OnBought event;
 * when it fires, the tile moves on one state, the purchase is announced, and the optional
 * animation and particles play.
 */
#include "economy/tile_buyer.h"

#include "economy/tile.h"
#include "engine/anim/animator.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "foundation/object_pool_old.h"

namespace Tarnwick::ForgewellFramework {

void TileBuyer::on_create() {
    Buyable::on_create();
    OnBought.add(this, &TileBuyer::HandleBought);
}

void TileBuyer::on_destroy() {
    OnBought.remove(this, &TileBuyer::HandleBought);
    Buyable::on_destroy();
}

void TileBuyer::HandleBought() {
    if (!tile) {
        eng::log::error("[TileBuyer] " + scene_object().name() + " was bought but has no tile to build.");
        return;
    }
    // An Available tile becomes Built here, so its OnTileBuilt is raised before OnAnyTileBought.
    tile->CycleStates();
    OnAnyTileBought.raise(tile.get());
    // This flag gates the particle effect as well as the animation.
    if (!shouldPlayAnimation) return;
    // Tested again, since event listeners have run after the first check.
    if (tile && tile->transform().child_count() > 0) {
        auto* animator = tile->transform().child(0).scene_object().get_component<eng::anim::Animator>();
        if (animator != nullptr && animator->has_controller()) animator->set_bool(boolAnimParameter, true);
    }
    // The effect appears two units above the pad; glm's quaternion takes w first, so this is no
    // rotation.
    if (particleEffect)
        Woldkeep::ObjectPool_Old::GetObject(particleEffect->name(), transform().position() + glm::vec3(0, 2, 0),
                                            glm::quat(1, 0, 0, 0));
}

}  // namespace Tarnwick::ForgewellFramework

using Tarnwick::ForgewellFramework::TileBuyer;
WK_COMPONENT(TileBuyer, "Tarnwick.ForgewellFramework.TileBuyer") {
    f.base<Tarnwick::ForgewellFramework::Buyable>();
    f.field("tile", &TileBuyer::tile);
    f.field("shouldPlayAnimation", &TileBuyer::shouldPlayAnimation);
    f.field("boolAnimParameter", &TileBuyer::boolAnimParameter);
    f.field("particleEffect", &TileBuyer::particleEffect);
}
