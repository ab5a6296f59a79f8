#pragma once
/// A data asset: an authored configuration object, shared by reference. Loaded once per run from
/// a data file; mutable at run time (every user sees the change). Run-time copies are made with
/// `clone_asset` (engine/data) and get their own `on_loaded` call.
#include <cstdint>
#include <string>

#include "engine/core/object.h"

namespace eng {

class DataAsset : public Object {
public:
    /// The stable id of the file it was loaded from ("" for copies and code-made assets).
    const std::string& asset_id() const { return asset_id_; }
    /// True for run-time copies.
    bool is_copy() const { return is_copy_; }
    /// 32-bit FNV-1a of the asset id: stable across runs.
    std::int32_t instance_id() const override;
    /// Called once the asset's fields are loaded, and for every run-time copy.
    virtual void on_loaded() {}

private:
    friend class AssetDatabase;
    friend struct AssetAccess;
    std::string asset_id_;
    bool is_copy_ = false;
};

}  // namespace eng
