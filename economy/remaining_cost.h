#pragma once
/// The stored remaining cost of a pad, checked when the pad creates it.
#include <string_view>

#include "persistence/persistent_values.h"

namespace eng {
class Component;
}

namespace Tarnwick::ForgewellFramework {

/// A remaining cost below 0 never counts down to 0, and text that is no number reads as 0 (a pad
/// that was paid): either way the pad could never be bought. Such a stored cost is replaced by
/// `fullPrice` with a warning naming `pad` (logged as "[`className`] ..."), the key and the text.
void RepairRemainingCost(const SaveSystem::PersistentInt& cost, int fullPrice, const eng::Component& pad,
                         std::string_view className);

}  // namespace Tarnwick::ForgewellFramework
