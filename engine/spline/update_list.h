#pragma once
// The components a motion system updates each frame, in the order they were enabled. Components
// add themselves on enable and remove themselves on disable, possibly while the list is being
// walked: a removal then leaves a hole that is closed after the walk, and an addition waits for
// the next walk. Walking allocates nothing.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace eng::detail {

template <class T>
class UpdateList {
public:
    void add(T& item) { items_.push_back(&item); }
    void remove(T& item) {
        auto it = std::find(items_.begin(), items_.end(), &item);
        if (it == items_.end()) return;
        if (walking_) {
            *it = nullptr;
            holes_ = true;
        } else {
            items_.erase(it);
        }
    }
    std::size_t size() const { return items_.size(); }
    void reserve(std::size_t n) { items_.reserve(n); }

    /// Calls `f(item)` for each item present when the walk begins and still present when reached.
    template <class F>
    void walk(F&& f) {
        walking_ = true;
        struct Done {
            UpdateList& list;
            ~Done() {
                list.walking_ = false;
                if (list.holes_) std::erase(list.items_, nullptr);
                list.holes_ = false;
            }
        } done{*this};
        const std::size_t n = items_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (T* item = items_[i]) f(*item);
    }

private:
    std::vector<T*> items_;
    bool walking_ = false;
    bool holes_ = false;
};

}  // namespace eng::detail
