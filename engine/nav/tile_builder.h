#pragma once
// Builds the Detour data of one navigation tile from the geometry boxes that reach into it.
// Private to engine/nav: the mesh adds the data to its Detour mesh.
#include <string>

#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"

namespace eng::nav::detail {

/// Detour tile data, freed with Detour's allocator unless released.
class TileData {
  public:
    TileData() = default;
    TileData(unsigned char* data, int size) : data_(data), size_(size) {}
    ~TileData();
    TileData(TileData&& o) noexcept : data_(o.data_), size_(o.size_) { o.data_ = nullptr; }
    TileData& operator=(TileData&& o) noexcept;
    TileData(const TileData&) = delete;
    TileData& operator=(const TileData&) = delete;

    unsigned char* data() const { return data_; }
    int size() const { return size_; }
    bool empty() const { return data_ == nullptr; }
    /// Hands ownership to the caller (the Detour mesh, which frees it with the tile).
    unsigned char* release();

  private:
    unsigned char* data_ = nullptr;
    int size_ = 0;
};

/// Outcome of building one tile: data (empty when the tile has no ground), or an error text.
struct TileBuild {
    TileData data;
    std::string error;
};

/// Empty when the settings can build a mesh, else what is wrong with them.
std::string settings_fault(const NavMeshSettings& settings);

/// Rasterises the boxes overlapping tile (`tx`, `tz`) plus its border and traces its polygons.
TileBuild build_tile(const NavMeshSettings& settings, const NavGeometry& geometry, int tx, int tz);

/// Width of a tile in world units.
inline float tile_world_size(const NavMeshSettings& s) {
    return s.cell_size * static_cast<float>(s.tile_size);
}

/// Border around a tile, in cells, that the build reads so that tiles meet seamlessly.
int border_cells(const NavMeshSettings& s);

}  // namespace eng::nav::detail
