/*
 * Keeps 32 layer names and one 32-bit collision row per layer. set_collides writes both mirrored
 * bits of a pair, so the matrix stays symmetric and a lookup reads a single row. The members
 * defined here check layer indices with in_range before touching the arrays, and mask_of builds
 * its mask from index_of searches. The version counter moves only on a real matrix change, so
 * naming a layer leaves it alone.
 */
#include "engine/physics/layer_table.h"

#include <fmt/format.h>

#include "engine/platform/log.h"

namespace eng::physics {
namespace {

bool in_range(int layer) { return layer >= 0 && layer < LayerTable::count; }

}  // namespace

LayerTable::LayerTable() {
    names_[0] = "Default";
    matrix_.fill(all_layers);
}

void LayerTable::set_name(int layer, std::string name) {
    if (!in_range(layer)) {
        log::error(fmt::format("physics layers: cannot name layer {} \"{}\": layers are 0 to 31", layer, name));
        return;
    }
    names_[static_cast<std::size_t>(layer)] = std::move(name);
}

std::string_view LayerTable::name(int layer) const {
    // The view points into the stored string, so a later set_name on this layer can invalidate it.
    return in_range(layer) ? std::string_view(names_[static_cast<std::size_t>(layer)]) : std::string_view();
}

int LayerTable::index_of(std::string_view name) const {
    // An empty name would otherwise match the first unnamed layer, layer 1 in a new table.
    if (name.empty()) return -1;
    for (int i = 0; i < count; ++i)
        if (names_[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

void LayerTable::set_collides(int a, int b, bool collides) {
    if (!in_range(a) || !in_range(b)) {
        log::error(fmt::format("physics layers: cannot set collision of layers {} and {}: layers are 0 to 31", a, b));
        return;
    }
    // When a equals b both references name the same row, and both writes touch the same bit.
    auto& row_a = matrix_[static_cast<std::size_t>(a)];
    auto& row_b = matrix_[static_cast<std::size_t>(b)];
    const LayerMask old_a = row_a;
    const LayerMask old_b = row_b;
    if (collides) {
        row_a |= bit(b);
        row_b |= bit(a);
    } else {
        row_a &= ~bit(b);
        row_b &= ~bit(a);
    }
    if (row_a != old_a || row_b != old_b) ++version_;
}

bool LayerTable::collides(int a, int b) const {
    if (!in_range(a) || !in_range(b)) return false;
    return contains(matrix_[static_cast<std::size_t>(a)], b);
}

LayerMask LayerTable::collision_mask(int layer) const {
    return in_range(layer) ? matrix_[static_cast<std::size_t>(layer)] : 0;
}

LayerMask LayerTable::mask_of(std::initializer_list<std::string_view> names) const {
    LayerMask mask = 0;
    for (std::string_view n : names) {
        const int i = index_of(n);
        if (i < 0) {
            log::warning(fmt::format("physics layers: no layer is named \"{}\"", n));
            continue;
        }
        mask |= bit(i);
    }
    return mask;
}

}  // namespace eng::physics
