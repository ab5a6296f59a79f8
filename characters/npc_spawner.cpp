#include "characters/npc_spawner.h"

#include <algorithm>

#include "characters/character_control.h"
#include "engine/data/fields.h"
#include "engine/time/clock.h"
#include "resources/resource_holder.h"

namespace Tarnwick::ForgewellFramework {

int NPCSpawner::AliveCount() {
    // A character destroyed by anything but its spawner must not hold a place for ever.
    std::erase_if(consumers, [](const auto& entry) { return !entry.first || !entry.second; });
    return static_cast<int>(consumers.size());
}

void NPCSpawner::SpawnNPC() { start_routine(SpawnNPCCo()); }

void NPCSpawner::on_start() { timer = interval; }

void NPCSpawner::on_frame() {
    if (AliveCount() >= maxNPC) return;
    timer += eng::time::delta_time();
    if (timer >= interval) {
        timer = 0.0f;
        SpawnNPC();
    }
}

auto NPCSpawner::FindConsumer(const ResourceHolder* holder) -> decltype(consumers)::iterator {
    return std::find_if(consumers.begin(), consumers.end(),
                        [holder](const auto& entry) { return entry.first.get() == holder; });
}

}  // namespace Tarnwick::ForgewellFramework

WK_COMPONENT(Tarnwick::ForgewellFramework::NPCSpawner, "Tarnwick.ForgewellFramework.NPCSpawner") {
    using Tarnwick::ForgewellFramework::NPCSpawner;
    f.field("initialTargetNPC", &NPCSpawner::initialTargetNPC);
    f.field("timer", &NPCSpawner::timer);
    f.field("maxNPC", &NPCSpawner::maxNPC);
    f.field("interval", &NPCSpawner::interval);
}
