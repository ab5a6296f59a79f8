#pragma once
/// The player's characters (the herder, the dog): their levels persist under the object's name.
#include "characters/character_variation.h"

namespace Tarnwick::ForgewellFramework {

class PlayerVariation : public CharacterVariation {
public:
    Utils::PersistencyType GetPersistencyType() override { return Utils::PersistencyType::FullPersistent; }
};

}  // namespace Tarnwick::ForgewellFramework
