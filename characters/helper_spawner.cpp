/*
 * Gives the spawner its own copy of the authored tuning and turns the copy's upgrade levels into
 * the interval and maximum that the base class's frame loop counts with. Creation makes the copy
 * and registers one re-read callback for both upgrades; the frame loop later starts the spawn
 * routine, which builds a helper, waits a frame and then fills in its holder.
 */
#include "characters/helper_spawner.h"

#include <string>

#include "characters/character_control.h"
#include "characters/npc_variation.h"
#include "economy/currency.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/data/fields.h"
#include "engine/data/instantiate.h"
#include "engine/platform/log.h"
#include "resources/resource_holder.h"
#include "resources/target_holder.h"

namespace Tarnwick::ForgewellFramework {

Upgrades::InstanceUpgrade* HelperSpawner::GetVisualUpgrade() {
    if (HelperSpawnerVariation* copy = data.get()) return &copy->VisualUpgrade;
    if (HelperSpawnerVariation* authored = variation.get()) return &authored->VisualUpgrade;
    return nullptr;
}

void HelperSpawner::on_create() {
    HelperSpawnerVariation* authored = variation.get();
    eng::AssetDatabase* db = eng::AssetDatabase::current_or_null();
    if (authored == nullptr || db == nullptr) {
        eng::log::error("[HelperSpawner] " + scene_object().name() +
                        (authored ? ": no asset database to copy the variation into" : ": no variation is set") +
                        "; no helper will come");
        // The count of living characters is never below zero, so a maximum of zero makes on_frame
        // return before it touches the timer.
        maxNPC = 0;
        return;
    }
    HelperSpawnerVariation& copy = db->clone_as(*authored);
    data = &copy;
    // Looks the copy up through `data` on each call; if the copy is gone, the last interval and
    // maximum stay in force.
    const auto reread = [this] {
        if (HelperSpawnerVariation* live = data.get()) {
            interval = live->HelperIntervalUpgrade.GetCurrentValue<float>(this);
            maxNPC = live->MaxConsumers.GetCurrentValue<int>(this);
        }
    };
    levels_.Follow(copy.HelperIntervalUpgrade, reread);
    levels_.Follow(copy.MaxConsumers, reread);
    // Fills both values at once, because on_start copies `interval` into the timer.
    reread();
}

// The callbacks hold a bare `this`, so they must not outlive the component.
void HelperSpawner::on_destroy() { levels_.StopFollowing(); }

eng::Routine HelperSpawner::SpawnNPCCo() {
    HelperSpawnerVariation* copy = data.get();
    const Spawned helper =
        InstantiateCharacter(copy ? copy->HelperVariation.get() : nullptr, "HelperVariation", "helper");
    // Also covers a missing copy, which yields an empty result; past this point `copy` was not
    // null.
    if (!helper.object) co_return;

    co_await eng::next_frame();

    ResourceHolder* holder = SetUpSpawned(helper, "helper", "it cannot carry");
    if (holder == nullptr) co_return;
    holder->SetWantedResourcesToReceive(copy->ConsumerResToCollect);
    holder->SetWantedResourcesToGive(copy->ConsumerResToDeliver);
    // From here the helper takes a place: with maxNPC 3 and two living entries, this third one
    // halts the timer.
    consumers.emplace_back(holder, helper.control);
}

}  // namespace Tarnwick::ForgewellFramework

namespace fw = Tarnwick::ForgewellFramework;

WK_ASSET(fw::HelperSpawnerVariation, "Tarnwick.ForgewellFramework.HelperSpawnerVariation") {
    f.field("ConsumerResToCollect", &fw::HelperSpawnerVariation::ConsumerResToCollect);
    f.field("ConsumerResToDeliver", &fw::HelperSpawnerVariation::ConsumerResToDeliver);
    f.field("HelperVariation", &fw::HelperSpawnerVariation::HelperVariation);
    f.field("HelperIntervalUpgrade", &fw::HelperSpawnerVariation::HelperIntervalUpgrade);
    f.field("MaxConsumers", &fw::HelperSpawnerVariation::MaxConsumers);
    f.field("VisualUpgrade", &fw::HelperSpawnerVariation::VisualUpgrade);
}
WK_COMPONENT(fw::HelperSpawner, "Tarnwick.ForgewellFramework.HelperSpawner") {
    f.base<fw::NPCSpawner>();
    f.field("variation", &fw::HelperSpawner::variation);
    f.field("coinCurrency", &fw::HelperSpawner::coinCurrency);
}
