/*
 * Puts a pad's full price back when its stored remaining cost is unusable, and logs what was
 * found.
 */
#include "economy/remaining_cost.h"

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/platform/log.h"
#include "persistence/save.h"

namespace Tarnwick::ForgewellFramework {

void RepairRemainingCost(const SaveSystem::PersistentInt& cost, int fullPrice, const eng::Component& pad,
                         std::string_view className) {
    // Zero is accepted, as it marks a paid pad; -5 is not.
    if (const std::optional<int> stored = cost.StoredValue(); stored && *stored >= 0) return;
    // Logged before the write, because the message quotes the old text.
    eng::log::warning("[" + std::string(className) + "] " + pad.scene_object().name() +
                      ": the stored remaining cost \"" + SaveSystem::Save::GetString(cost.Key) + "\" under \"" +
                      cost.Key + "\" is not a price; the pad asks its full price " + std::to_string(fullPrice) +
                      " again");
    cost.SetValue(fullPrice);
}

}  // namespace Tarnwick::ForgewellFramework
