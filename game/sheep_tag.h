#pragma once
/// The colours of sheep and the labels of their behaviour states.

namespace Tarnwick::Woldkeep {

/// A sheep's colour; its wool has the same colour.
enum class SheepTag : int { White = 0, Black = 1, Purple = 2 };

/// Labels of a sheep's states. Nothing reads them: a sheep's state is its current state object.
enum class SheepState : int { Roaming = 0, Fleeing = 1, OnQueue = 2, OnShearingMachine = 3 };

}  // namespace Tarnwick::Woldkeep
