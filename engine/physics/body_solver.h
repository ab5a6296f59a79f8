#pragma once
// Internal: the body phase of a step.
#include "engine/physics/world_state.h"

namespace eng::physics {

// Integrates every dynamic body (gravity, velocity, frozen axes) in sub-steps short enough not to
// pass through a collider, pushing its solid colliders out of solid colliders that are not on a
// dynamic body, and removing the velocity that points into them.
void solve_dynamic_bodies(WorldState& ws, float dt);

// Moves every kinematic and character body to its target, if it has one, and sets its velocity to
// the motion.
void follow_kinematic_bodies(WorldState& ws, float dt);

// Pushes characters out of the solids they overlap, across the ground plane: pairs of characters
// half each, other solids fully. Candidates are found once, then `solver_iterations` passes.
void push_characters(WorldState& ws, float dt);

}  // namespace eng::physics
