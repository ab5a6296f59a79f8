#pragma once
/// The variations of non-player characters: their upgrade levels are kept in memory only.
#include "characters/character_variation.h"

namespace Tarnwick::ForgewellFramework {

class NPCVariation : public CharacterVariation {
public:
    Utils::PersistencyType GetPersistencyType() override { return Utils::PersistencyType::NonPersistent; }
};

/// Customers: the set-up also decides how many units of wool each one wants ("MinMax").
class ConsumerVariation : public NPCVariation {};

/// Helpers that carry resources for the player.
class HelperVariation : public NPCVariation {};

}  // namespace Tarnwick::ForgewellFramework
