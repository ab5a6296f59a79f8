/*
 * Hashes an asset's id bytes into its identifier, and falls back to the object's own when the id
 * is empty.
 */
#include "engine/core/data_asset.h"

namespace eng {

std::int32_t DataAsset::instance_id() const {
    if (asset_id_.empty()) return Object::instance_id();
    std::uint32_t h = 2166136261u;
    for (unsigned char c : asset_id_) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<std::int32_t>(h);
}

}  // namespace eng
