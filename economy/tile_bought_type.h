#pragma once
/// What kind of tile was bought (farm field, customer area); compared by identity.
#include <string>

#include "engine/core/data_asset.h"

namespace Tarnwick::ForgewellFramework {

class TileBoughtType : public eng::DataAsset {
public:
    std::string BoughtType;
};

}  // namespace Tarnwick::ForgewellFramework
