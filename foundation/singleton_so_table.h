#pragma once
/// The table of data-asset singletons (asset menu "Utils/SingletonSOTable"). Every entry
/// implements `ISingletonSO`, and no entry's type equals or derives from an earlier entry's type.
#include <vector>

#include "engine/core/data_asset.h"
#include "engine/core/object.h"

namespace Tarnwick::Utils {

class SingletonSOTable : public eng::DataAsset {
public:
    std::vector<eng::Ref<eng::DataAsset>> singletonSOs;

    const std::vector<eng::Ref<eng::DataAsset>>& SingletonSOs() const { return singletonSOs; }

    /// Empties every entry whose type equals or derives from an earlier entry's type, logging
    /// "Can't add two SOs with the same type!" for each, and every entry that is no data-asset
    /// singleton (with its own error). Runs when the table is loaded.
    void Validate();
    void on_loaded() override { Validate(); }
};

}  // namespace Tarnwick::Utils
