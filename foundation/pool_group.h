#pragma once
/// The pools of the framework pool manager (asset menu "Tarnwick/Pooler/PoolGroup").
#include <vector>

#include "engine/core/data_asset.h"
#include "engine/core/object.h"
#include "foundation/object_pool.h"

namespace Tarnwick::Utils {

class PoolGroup : public eng::DataAsset {
public:
    std::vector<eng::Ref<ObjectPool>> pools;

    const std::vector<eng::Ref<ObjectPool>>& Pools() const { return pools; }
    void AddPool(ObjectPool* pool) { pools.emplace_back(pool); }
};

}  // namespace Tarnwick::Utils
