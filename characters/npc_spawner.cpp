/*
 * Runs the spawn timer and supplies the two halves of a spawn that derived routines put together.
 * Each frame drops dead entries, compares the count with the maximum and, when the timer is full,
 * starts the derived class's routine. That routine calls InstantiateCharacter, waits a frame,
 * calls SetUpSpawned and adds the result to `consumers`, the list the next count reads.
 */
#include "characters/npc_spawner.h"

#include <algorithm>
#include <string>

#include "characters/character_control.h"
#include "characters/npc_variation.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/data/instantiate.h"
#include "engine/platform/log.h"
#include "engine/time/clock.h"
#include "resources/resource_holder.h"
#include "resources/target_holder.h"

namespace Tarnwick::ForgewellFramework {

// An entry needs both its holder and its control alive; losing either one frees the place.
int NPCSpawner::AliveCount() {
    // A character destroyed by anything but its spawner must not hold a place for ever.
    std::erase_if(consumers, [](const auto& entry) { return !entry.first || !entry.second; });
    return static_cast<int>(consumers.size());
}

void NPCSpawner::SpawnNPC() { start_routine(SpawnNPCCo()); }

// Replaces any timer value loaded from the scene with a full one.
void NPCSpawner::on_start() { timer = interval; }

void NPCSpawner::on_frame() {
    if (AliveCount() >= maxNPC) return;
    timer += eng::time::delta_time();
    if (timer >= interval) {
        // Time beyond the interval is dropped, not carried over: with an interval of 2, a timer at
        // 2.3 restarts from 0. One frame therefore starts at most one spawn, even after a long
        // delay.
        timer = 0.0f;
        SpawnNPC();
    }
}

// Compares addresses only, so a null `holder` would match an entry whose holder has died.
auto NPCSpawner::FindConsumer(const ResourceHolder* holder) -> decltype(consumers)::iterator {
    return std::find_if(consumers.begin(), consumers.end(),
                        [holder](const auto& entry) { return entry.first.get() == holder; });
}

auto NPCSpawner::InstantiateCharacter(NPCVariation* kind, std::string_view variationField, std::string_view role)
    -> Spawned {
    // The log's name of this spawner, made only for an error (spawning happens in steady frames).
    auto who = [this] { return std::string(LogTag()) + scene_object().name(); };
    const eng::SceneObject* characterTemplate = kind ? kind->CharacterTemplate() : nullptr;
    if (characterTemplate == nullptr) {
        eng::log::error(who() +
                        (kind ? ": " + std::string(role) + " variation " + kind->name() + " has no characterTemplate"
                              : ": the variation names no " + std::string(variationField)) +
                        "; no " + std::string(role) + " spawned");
        return {};
    }
    eng::SceneObject& instance = eng::instantiate(*characterTemplate, &transform());
    auto* control = instance.get_component<CharacterControl>();
    if (control == nullptr) {
        eng::log::error(who() + ": template " + characterTemplate->name() + " has no CharacterControl; the copy is removed");
        // Without a control the copy could never enter `consumers`, so it would stay in the world
        // uncounted.
        eng::World::current().destroy(instance);
        return {};
    }
    // The control gets its variation here, a frame before SetUpSpawned touches the holder and
    // target.
    control->ManualAwake(kind);
    return {eng::Ref<eng::SceneObject>(&instance), eng::Ref<CharacterControl>(control)};
}

ResourceHolder* NPCSpawner::SetUpSpawned(const Spawned& spawned, std::string_view role, std::string_view withoutHolder) {
    eng::SceneObject* object = spawned.object.get();
    // Both references are weak and a frame has passed, so the character may have been destroyed
    // meanwhile; that ends the spawn without a log line.
    if (object == nullptr || !spawned.control) return nullptr;
    auto who = [&] { return std::string(LogTag()) + scene_object().name() + ": " + std::string(role) + " " + object->name(); };
    auto* holder = object->get_component<ResourceHolder>();
    if (holder == nullptr) {
        eng::log::error(who() + " has no ResourceHolder; " + std::string(withoutHolder) + " and is removed");
        eng::World::current().destroy(*object);
        return nullptr;
    }
    // A missing TargetHolder is only a warning: the character is still returned and takes a place,
    // unlike one without a ResourceHolder.
    if (auto* targetHolder = object->get_component<TargetHolder>()) targetHolder->SetTarget(initialTargetNPC.get());
    else eng::log::warning(who() + " has no TargetHolder; it will not walk");
    return holder;
}

}  // namespace Tarnwick::ForgewellFramework

WK_COMPONENT(Tarnwick::ForgewellFramework::NPCSpawner, "Tarnwick.ForgewellFramework.NPCSpawner") {
    using Tarnwick::ForgewellFramework::NPCSpawner;
    f.field("initialTargetNPC", &NPCSpawner::initialTargetNPC);
    f.field("timer", &NPCSpawner::timer);
    f.field("maxNPC", &NPCSpawner::maxNPC);
    f.field("interval", &NPCSpawner::interval);
}
