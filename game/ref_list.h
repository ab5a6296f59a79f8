#pragma once
/// Lists of weak handles searched by the object they point to.
#include <algorithm>
#include <vector>

#include "engine/core/object.h"

namespace Tarnwick::Woldkeep {

template <class T>
bool Contains(const std::vector<eng::Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const eng::Ref<T>& r) { return r.get() == item; });
}

/// Removes every handle to `item`.
template <class T>
void EraseAll(std::vector<eng::Ref<T>>& list, const T* item) {
    std::erase_if(list, [item](const eng::Ref<T>& r) { return r.get() == item; });
}

/// Removes the first handle to `item` only (a list may hold one per contact).
template <class T>
void EraseFirst(std::vector<eng::Ref<T>>& list, const T* item) {
    auto it = std::find_if(list.begin(), list.end(), [item](const eng::Ref<T>& r) { return r.get() == item; });
    if (it != list.end()) list.erase(it);
}

}  // namespace Tarnwick::Woldkeep
