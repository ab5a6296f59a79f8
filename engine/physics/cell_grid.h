#pragma once
// Internal: a uniform grid over the ground plane (X/Z), built in one pass from a list of items (a
// collider slot and its bounds) and then only read. Cells are dense over the items' extent and hold
// copies of the bounds, so a query reads contiguous memory and touches no collider. An item covering
// too many cells is kept in a separate list that every query tests.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/shape.h"

namespace eng::physics {

class CellGrid {
  public:
    struct Item {
        Aabb bounds;
        std::uint32_t slot;
    };

    // Replaces the content with `items`. The cell edge is `cell_size`, doubled as often as needed to
    // keep the cell count near the item count when the items are spread far apart. Reuses storage.
    void build(const std::vector<Item>& items, float cell_size);

    // Calls `f(slot)` exactly once for every item whose bounds overlap `box`.
    template <class F>
    void query(const Aabb& box, F&& f) const {
        for (const Item& item : oversized_)
            if (overlaps(item.bounds, box)) f(item.slot);
        if (entries_.empty() || !touches_extent(box)) return;
        const std::int32_t x0 = cell_x(box.min.x), x1 = cell_x(box.max.x);
        const std::int32_t z0 = cell_z(box.min.z), z1 = cell_z(box.max.z);
        for (std::int32_t z = z0; z <= z1; ++z) {
            for (std::int32_t x = x0; x <= x1; ++x) {
                const std::size_t cell =
                    static_cast<std::size_t>(z) * static_cast<std::size_t>(nx_) + static_cast<std::size_t>(x);
                const Item* it = entries_.data() + offsets_[cell];
                const Item* end = entries_.data() + offsets_[cell + 1];
                for (; it != end; ++it) {
                    if (!overlaps(it->bounds, box)) continue;
                    // Report a pair only in the cell holding the low corner of the overlap, so an
                    // item met in several cells is reported once.
                    if (cell_x(std::max(box.min.x, it->bounds.min.x)) != x ||
                        cell_z(std::max(box.min.z, it->bounds.min.z)) != z)
                        continue;
                    f(it->slot);
                }
            }
        }
    }

    // Calls `f(slot)` for the items in the cells a ray crosses (on X/Z), nearest cell first, while the
    // ray parameter where it enters the cell is <= `limit`; `f` may lower `limit`. Oversized items
    // come first. An item may be reported more than once.
    template <class F>
    void walk_ray(const glm::vec3& origin, const glm::vec3& direction, float& limit, F&& f) const;

  private:
    bool touches_extent(const Aabb& box) const {
        return box.max.x >= min_x_ && box.min.x <= max_x_ && box.max.z >= min_z_ && box.min.z <= max_z_;
    }
    // Cell index on each axis, clamped to the grid.
    std::int32_t cell_x(float x) const { return clamp_cell((x - min_x_) * inverse_cell_, nx_); }
    std::int32_t cell_z(float z) const { return clamp_cell((z - min_z_) * inverse_cell_, nz_); }
    static std::int32_t clamp_cell(float c, std::int32_t n) {
        if (!(c > 0.0f)) return 0;  // also NaN
        if (c >= static_cast<float>(n)) return n - 1;
        return static_cast<std::int32_t>(c);
    }

    float min_x_ = 0.0f, min_z_ = 0.0f, max_x_ = 0.0f, max_z_ = 0.0f;
    float cell_ = 1.0f, inverse_cell_ = 1.0f;
    std::int32_t nx_ = 0, nz_ = 0;
    std::vector<std::uint32_t> offsets_;  // per cell, into entries_; one more than the cell count
    std::vector<std::uint32_t> cursor_;
    struct Span {
        std::int32_t x0, x1, z0, z1;  // the cells an item covers, inclusive
    };
    std::vector<Span> spans_;  // per item, while building
    std::vector<Item> entries_;
    std::vector<Item> oversized_;
};

template <class F>
void CellGrid::walk_ray(const glm::vec3& origin, const glm::vec3& direction, float& limit, F&& f) const {
    for (const Item& item : oversized_)
        f(item.slot);
    if (entries_.empty()) return;
    // Clip the ray to the grid's rectangle.
    float t_in = 0.0f;
    float t_out = limit;
    const float lo[2] = {min_x_, min_z_};
    const float hi[2] = {max_x_, max_z_};
    const float o[2] = {origin.x, origin.z};
    const float d[2] = {direction.x, direction.z};
    for (int i = 0; i < 2; ++i) {
        if (d[i] == 0.0f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return;
            continue;
        }
        float a = (lo[i] - o[i]) / d[i];
        float b = (hi[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        t_in = std::max(t_in, a);
        t_out = std::min(t_out, b);
    }
    if (t_in > t_out) return;
    const float sx = o[0] + d[0] * t_in;
    const float sz = o[1] + d[1] * t_in;
    std::int32_t x = cell_x(sx);
    std::int32_t z = cell_z(sz);
    const std::int32_t step_x = d[0] > 0.0f ? 1 : -1;
    const std::int32_t step_z = d[1] > 0.0f ? 1 : -1;
    const float inf = std::numeric_limits<float>::infinity();
    auto next_edge = [&](std::int32_t c, std::int32_t s, float start, float origin_c, float dir) {
        if (dir == 0.0f) return inf;
        const float edge = start + static_cast<float>(s > 0 ? c + 1 : c) * cell_;
        return std::max(t_in, (edge - origin_c) / dir);
    };
    float next_x = next_edge(x, step_x, min_x_, o[0], d[0]);
    float next_z = next_edge(z, step_z, min_z_, o[1], d[1]);
    const float delta_x = d[0] != 0.0f ? cell_ / std::fabs(d[0]) : inf;
    const float delta_z = d[1] != 0.0f ? cell_ / std::fabs(d[1]) : inf;
    float entered = t_in;
    while (entered <= limit && entered <= t_out) {
        const std::size_t cell =
            static_cast<std::size_t>(z) * static_cast<std::size_t>(nx_) + static_cast<std::size_t>(x);
        for (std::uint32_t k = offsets_[cell]; k < offsets_[cell + 1]; ++k)
            f(entries_[k].slot);
        if (next_x < next_z) {
            entered = next_x;
            next_x += delta_x;
            x += step_x;
        } else {
            entered = next_z;
            next_z += delta_z;
            z += step_z;
        }
        if (x < 0 || x >= nx_ || z < 0 || z >= nz_ || entered == inf) break;
    }
}

}  // namespace eng::physics
