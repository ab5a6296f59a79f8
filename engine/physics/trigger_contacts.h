#pragma once
// Internal: the contact phase of a step. Replaces `ws.events` with the step's exits, enters and
// stays and clears the dirty list.
#include "engine/physics/world_state.h"

namespace eng::physics {

// Dispatches on the broadphase mode.
void update_contacts(WorldState& ws);

// Grid mode: only pairs with a collider that changed since the last step are tested again; the
// others carry over. Each trigger keeps its overlapping colliders sorted by creation order.
void update_contacts_grid(WorldState& ws);

// All-pairs mode: every pair is tested; the sorted pair list is compared with the last step's.
void update_contacts_all_pairs(WorldState& ws);

}  // namespace eng::physics
