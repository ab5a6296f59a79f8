#pragma once
/// What a buyable pays for; listeners compare the asset by identity.
#include <string>

#include "engine/core/data_asset.h"

namespace Tarnwick::ForgewellFramework {

class TransactionType : public eng::DataAsset {
public:
    std::string Type;
};

}  // namespace Tarnwick::ForgewellFramework
