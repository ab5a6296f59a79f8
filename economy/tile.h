#pragma once
/// A floor section of the farm: unavailable, available (its pad is shown) or built. Building one
/// makes its unavailable neighbours available. The state persists per scene object.
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/event/event.h"
#include "persistence/persistent_values.h"

namespace Tarnwick::ForgewellFramework {

class TileBoughtType;

enum class TileState : int { Unavailable = 0, Available = 1, Built = 2 };

class Tile : public eng::Component {
public:
    inline static eng::StaticEvent<Tile*> OnTileBuilt;
    eng::Ref<eng::SceneObject> built;
    eng::Ref<eng::SceneObject> available;
    eng::Ref<eng::SceneObject> unavailable;
    eng::Ref<TileBoughtType> boughtType;
    TileState configuredState = TileState::Unavailable;
    std::vector<eng::Ref<Tile>> nextTiles;
    /// Stored under the scene object's unique id + "state"; standard value `configuredState`.
    std::optional<SaveSystem::PersistentInt> currentState;

    TileBoughtType* BoughtType() const { return boughtType.get(); }
    /// The stored state (`configuredState` before the first frame has created the stored value).
    TileState CurrentState();
    /// Stores `state` and refreshes the looks (nothing when unchanged); on `Built` announces it,
    /// then makes every unavailable tile of `nextTiles` available.
    void SetCurrentState(TileState state);
    /// Unavailable → Available → Built → Unavailable.
    void CycleStates();

    void on_start() override;

private:
    void EnsureState();
    /// A stored state that is no tile state (damaged or hand-edited text) is replaced by the state
    /// the farm around the tile shows: built when its pad was paid in full, available when a built
    /// tile leads to it, else `configuredState`. Without this the tile would stay unavailable for
    /// good, since only a neighbour being built makes a tile available.
    void RepairState();
    void RefreshLooks();
};

}  // namespace Tarnwick::ForgewellFramework
