#pragma once
/// Small tests on collections.
#include <iterator>
#include <optional>

namespace TarnICollectionExtensions {

/// True when the collection is missing or holds no element.
template <class C>
bool IsInvalidOrEmpty(const C* collection) {
    return collection == nullptr || std::empty(*collection);
}
template <class C>
bool IsInvalidOrEmpty(const std::optional<C>& collection) {
    return !collection || std::empty(*collection);
}
template <class C>
bool IsInvalidOrEmpty(const C& collection) {
    return std::empty(collection);
}

}  // namespace TarnICollectionExtensions
