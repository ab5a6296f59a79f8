#include "engine/physics/cell_grid.h"

#include <algorithm>
#include <cmath>

namespace eng::physics {
namespace {

// Items covering more cells than this go to the oversized list.
constexpr std::int64_t max_cells_per_item = 256;
// The grid keeps at most about this many cells per item (and at least a few thousand cells).
constexpr std::int64_t cells_per_item = 4;
constexpr std::int64_t min_cell_budget = 4096;

}  // namespace

void CellGrid::build(const std::vector<Item>& items, float cell_size) {
    entries_.clear();
    oversized_.clear();
    if (items.empty()) {
        nx_ = nz_ = 0;
        return;
    }
    min_x_ = items[0].bounds.min.x;
    min_z_ = items[0].bounds.min.z;
    max_x_ = items[0].bounds.max.x;
    max_z_ = items[0].bounds.max.z;
    for (const Item& item : items) {
        min_x_ = std::min(min_x_, item.bounds.min.x);
        min_z_ = std::min(min_z_, item.bounds.min.z);
        max_x_ = std::max(max_x_, item.bounds.max.x);
        max_z_ = std::max(max_z_, item.bounds.max.z);
    }
    const std::int64_t budget =
        std::max<std::int64_t>(min_cell_budget, cells_per_item * static_cast<std::int64_t>(items.size()));
    // Cells along an extent, saturating (also for an infinite or NaN extent).
    auto cells_along = [&](float extent) -> std::int64_t {
        const double n = static_cast<double>(extent) / static_cast<double>(cell_);
        return n < 1.0e9 ? static_cast<std::int64_t>(n) + 1 : std::int64_t{1000000000};
    };
    cell_ = cell_size;
    while (cells_along(max_x_ - min_x_) * cells_along(max_z_ - min_z_) > budget && cell_ < 1.0e30f)
        cell_ *= 2.0f;
    if (cells_along(max_x_ - min_x_) * cells_along(max_z_ - min_z_) > budget) {
        // Bounds beyond any sensible world: no cells, every item is tested by every query.
        nx_ = nz_ = 0;
        oversized_ = items;
        return;
    }
    inverse_cell_ = 1.0f / cell_;
    nx_ = static_cast<std::int32_t>(cells_along(max_x_ - min_x_));
    nz_ = static_cast<std::int32_t>(cells_along(max_z_ - min_z_));

    const std::size_t cells = static_cast<std::size_t>(nx_) * static_cast<std::size_t>(nz_);
    offsets_.assign(cells + 1, 0u);
    // Each item's cell rectangle, found once; an item covering too many cells is set aside.
    spans_.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Aabb& b = items[i].bounds;
        Span& s = spans_[i];
        s = {cell_x(b.min.x), cell_x(b.max.x), cell_z(b.min.z), cell_z(b.max.z)};
        if ((std::int64_t{s.x1} - s.x0 + 1) * (std::int64_t{s.z1} - s.z0 + 1) > max_cells_per_item) {
            s.x0 = 1;  // empty: placed in no cell
            s.x1 = 0;
            oversized_.push_back(items[i]);
        }
    }
    // Count per cell, then place each item in every cell it covers.
    const std::size_t row = static_cast<std::size_t>(nx_);
    for (const Span& s : spans_)
        for (std::int32_t z = s.z0; z <= s.z1; ++z)
            for (std::int32_t x = s.x0; x <= s.x1; ++x)
                ++offsets_[static_cast<std::size_t>(z) * row + static_cast<std::size_t>(x) + 1];
    for (std::size_t c = 0; c < cells; ++c)
        offsets_[c + 1] += offsets_[c];
    cursor_.assign(offsets_.begin(), offsets_.end() - 1);
    entries_.resize(offsets_[cells]);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Span& s = spans_[i];
        for (std::int32_t z = s.z0; z <= s.z1; ++z)
            for (std::int32_t x = s.x0; x <= s.x1; ++x)
                entries_[cursor_[static_cast<std::size_t>(z) * row + static_cast<std::size_t>(x)]++] =
                    items[i];
    }
}

}  // namespace eng::physics
