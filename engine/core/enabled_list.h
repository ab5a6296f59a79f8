#pragma once
/// Lists of the enabled components of one class, which the world keeps current as components are
/// enabled and disabled (see `World::enabled_components`). Internal to the world.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"

namespace eng::detail {

/// Where a component stands in `World::find_all`'s order: its object's creation, then its own.
using ListOrder = std::pair<std::uint64_t, std::uint64_t>;

class EnabledList {
public:
    virtual ~EnabledList() = default;
    /// Takes `c` in when it is of the list's class.
    virtual void add(Component& c, ListOrder order) = 0;
    /// Lets `c` go when it is in the list.
    virtual void remove(Component& c, ListOrder order) = 0;
    virtual void clear() = 0;
};

template <class T>
class TypedEnabledList final : public EnabledList {
public:
    std::vector<T*> items;

    void add(Component& c, ListOrder order) override {
        T* t = component_cast<T>(&c);
        if (t == nullptr) return;
        if (orders_.empty() || orders_.back() < order) {
            orders_.push_back(order);
            items.push_back(t);
            return;
        }
        const auto at = std::lower_bound(orders_.begin(), orders_.end(), order);
        if (at != orders_.end() && *at == order) return;
        items.insert(items.begin() + (at - orders_.begin()), t);
        orders_.insert(at, order);
    }
    void remove(Component& c, ListOrder order) override {
        if (component_cast<T>(&c) == nullptr) return;
        const auto at = std::lower_bound(orders_.begin(), orders_.end(), order);
        if (at == orders_.end() || *at != order) return;
        items.erase(items.begin() + (at - orders_.begin()));
        orders_.erase(at);
    }
    void clear() override {
        items.clear();
        orders_.clear();
    }

private:
    std::vector<ListOrder> orders_;  // parallel to `items`, ascending
};

}  // namespace eng::detail
