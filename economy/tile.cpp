/*
 * Keeps a floor tile's persistent state and shows the matching one of three looks. State changes
 * go through SetCurrentState, which stores, refreshes the looks and, on Built, raises the event
 * and opens the neighbours. The stored value is created on first use, since other tiles and pads
 * may ask before on_start. On start a damaged value is repaired from the tile's surroundings
 * before the looks are set.
 */
#include "economy/tile.h"

#include <string>

#include "economy/tile_bought_type.h"
#include "economy/tile_buyer.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/event/method_registry.h"
#include "engine/platform/log.h"
#include "persistence/save.h"
#include "persistence/scene_object_ids.h"

namespace Tarnwick::ForgewellFramework {

void Tile::EnsureState() {
    if (currentState) return;
    currentState.emplace(TarnSceneObjectExtensions::GetUniqueID(scene_object()) + "state",
                         static_cast<int>(configuredState));
}

TileState Tile::CurrentState() {
    EnsureState();
    const int stored = currentState->Value();
    // Only the reading falls back here; the stored value is left for RepairState to replace.
    if (stored < 0 || stored > 2) {
        eng::log::warning("[Tile] " + scene_object().name() + ": stored state " + std::to_string(stored) + " under \"" +
                          currentState->Key + "\" is not a tile state; reading it as Unavailable.");
        return TileState::Unavailable;
    }
    return static_cast<TileState>(stored);
}

void Tile::SetCurrentState(TileState state) {
    // CurrentState also creates the stored value, which the next line relies on.
    if (state == CurrentState()) return;
    currentState->SetValue(static_cast<int>(state));
    RefreshLooks();
    if (state != TileState::Built) return;
    // The state and looks are already updated, so listeners see the tile as Built.
    OnTileBuilt.raise(this);
    // Neighbours become Available, not Built, so the opening stops after one step and does not run
    // through the whole farm.
    for (auto& next : nextTiles)
        if (next && next->CurrentState() == TileState::Unavailable) next->SetCurrentState(TileState::Available);
}

void Tile::CycleStates() {
    switch (CurrentState()) {
        case TileState::Unavailable: SetCurrentState(TileState::Available); break;
        case TileState::Available: SetCurrentState(TileState::Built); break;
        case TileState::Built: SetCurrentState(TileState::Unavailable); break;
    }
}

void Tile::on_start() {
    EnsureState();
    // Needs the value EnsureState created, and must come before RefreshLooks so that the repaired
    // state is the one shown.
    RepairState();
    RefreshLooks();
}

void Tile::RepairState() {
    // Checks the raw stored value, because CurrentState would turn a bad number into a
    // valid-looking Unavailable.
    if (const std::optional<int> stored = currentState->StoredValue(); stored && *stored >= 0 && *stored <= 2) return;
    TileState repaired = configuredState;
    std::string why = "its configured state";
    // A paid pad outweighs a built neighbour: finding one ends the search, while a neighbour's
    // hint lets it go on, as a later object may hold the paid pad.
    for (eng::SceneObject* o : eng::World::current().objects()) {
        if (o == nullptr) continue;
        std::vector<TileBuyer*> pads;
        std::vector<Tile*> tiles;
        o->get_components(pads);
        o->get_components(tiles);
        for (TileBuyer* pad : pads)
            if (pad->tile.get() == this && pad->CurrentCost() == 0) {
                repaired = TileState::Built;
                why = "its pad " + pad->scene_object().name() + " was paid in full";
            }
        if (repaired == TileState::Built) break;
        // Asking another tile for its state may create its stored value before that tile has
        // started.
        for (Tile* t : tiles)
            if (t != this && repaired == configuredState && t->CurrentState() == TileState::Built)
                for (const auto& next : t->nextTiles)
                    if (next.get() == this) {
                        repaired = TileState::Available;
                        why = "the built tile " + t->scene_object().name() + " leads to it";
                    }
    }
    // Indexed by the enum's value, so the order must match TileState.
    static constexpr const char* names[] = {"Unavailable", "Available", "Built"};
    eng::log::warning("[Tile] " + scene_object().name() + ": the stored state \"" +
                      SaveSystem::Save::GetString(currentState->Key) + "\" under \"" + currentState->Key +
                      "\" is not a tile state; it is now " + names[static_cast<int>(repaired)] + ", as " + why);
    // Written directly instead of through SetCurrentState, so a repair to Built raises no
    // OnTileBuilt and opens no neighbours.
    currentState->SetValue(static_cast<int>(repaired));
}

void Tile::RefreshLooks() {
    const TileState state = CurrentState();
    if (unavailable) unavailable->set_active(state == TileState::Unavailable);
    if (available) available->set_active(state == TileState::Available);
    if (built) built->set_active(state == TileState::Built);
}

}  // namespace Tarnwick::ForgewellFramework

using Tarnwick::ForgewellFramework::Tile;
using Tarnwick::ForgewellFramework::TileState;
WK_ENUM_NAMES(TileState, "Unavailable", "Available", "Built");
WK_COMPONENT(Tile, "Tarnwick.ForgewellFramework.Tile") {
    f.field("built", &Tile::built);
    f.field("available", &Tile::available);
    f.field("unavailable", &Tile::unavailable);
    f.field("boughtType", &Tile::boughtType);
    f.field("configuredState", &Tile::configuredState);
    f.field("nextTiles", &Tile::nextTiles);
}
WK_EXPOSE(Tile, CycleStates);
