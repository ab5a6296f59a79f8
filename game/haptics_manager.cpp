/*
 * Turns game events into vibrations. Handlers are attached on creation and detached on
 * destruction; most events lead straight to one of three taps, while a bought tile is first
 * checked for its type. Every tap ends in `Play`, which does nothing when its pattern is not set.
 */
#include "game/haptics_manager.h"

#include "economy/coin_spawner.h"
#include "economy/tile.h"
#include "economy/tile_bought_type.h"
#include "economy/tile_buyer.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "game/button_click_event_sender.h"
#include "game/dog_bark.h"
#include "haptics/tarn_haptics_vibrator.h"
#include "resources/resource_holder_events.h"
#include "upgrades/upgrader.h"

namespace Tarnwick::Woldkeep {

using ForgewellFramework::ResourceHolderEvents;
using ForgewellFramework::TileBuyer;

void HapticsManager::on_create() {
    // Keeps the whole scene object across loads, with whatever else sits on it.
    if (dontDestroyOnLoad) eng::World::current().keep_across_loads(scene_object());
    CoinSpawner::OnCoinGotToPlayer.add(this, &HapticsManager::LightTap);
    DogBark::OnDogBarked.add(this, &HapticsManager::LightTap);
    Upgrader::OnMustOpenScreen.add(this, &HapticsManager::SoftTap);
    ButtonClickEventSender::OnAnyButtonClicked.add(this, &HapticsManager::SoftTap);
    ResourceHolderEvents::OnAnyWoolGained.add(this, &HapticsManager::HeavyTap);
    ResourceHolderEvents::OnAnyWoolRemoved.add(this, &HapticsManager::HeavyTap);
    TileBuyer::OnAnyTileBought.add(this, &HapticsManager::TileBought);
}

void HapticsManager::on_destroy() {
    // Mirrors `on_create` pair by pair: the events are static and outlive this component, so an
    // event added there needs its removal here.
    CoinSpawner::OnCoinGotToPlayer.remove(this, &HapticsManager::LightTap);
    DogBark::OnDogBarked.remove(this, &HapticsManager::LightTap);
    Upgrader::OnMustOpenScreen.remove(this, &HapticsManager::SoftTap);
    ButtonClickEventSender::OnAnyButtonClicked.remove(this, &HapticsManager::SoftTap);
    ResourceHolderEvents::OnAnyWoolGained.remove(this, &HapticsManager::HeavyTap);
    ResourceHolderEvents::OnAnyWoolRemoved.remove(this, &HapticsManager::HeavyTap);
    TileBuyer::OnAnyTileBought.remove(this, &HapticsManager::TileBought);
}

void HapticsManager::Play(const eng::Ref<TarnHaptics::VibrationDataAsset>& pattern) {
    // The pattern is passed on by name, so renaming the asset changes what is looked up.
    if (pattern) TarnHaptics::TarnHapticsVibrator::VibrateWithDB(pattern->name(), this, false);
}

void HapticsManager::TileBought(ForgewellFramework::Tile* tile) {
    // Types are matched by identity, not by name. The test that `farmExpansionType` is set
    // matters: without it, a tile with no type would equal an unset type and cause a tap.
    if (tile != nullptr && farmExpansionType && tile->boughtType.get() == farmExpansionType.get()) HeavyTap();
}

}  // namespace Tarnwick::Woldkeep

using Tarnwick::Woldkeep::HapticsManager;
WK_COMPONENT(HapticsManager, "Tarnwick.Woldkeep.HapticsManager") {
    f.field("dontDestroyOnLoad", &HapticsManager::dontDestroyOnLoad);
    f.field("lightTap", &HapticsManager::lightTap);
    f.field("heavyTap", &HapticsManager::heavyTap);
    f.field("softTap", &HapticsManager::softTap);
    f.field("farmExpansionType", &HapticsManager::farmExpansionType);
}
