/*
 * Gives each character a private copy of its authored variation and passes lifecycle calls on to
 * that copy's brain. Creation and manual awakening lead to the same one-time set-up, which copies
 * the variation, follows its upgrades, wakes the brain and then applies the carrying capacity.
 * Until a copy exists the lifecycle hooks do nothing. On destruction the following stops first,
 * then the brain is torn down and the copies are released.
 */
#include "characters/character_control.h"

#include <cmath>
#include <string>

#include <glm/vec3.hpp>

#include "characters/brain.h"
#include "characters/character_variation.h"
#include "characters/npc_variation.h"
#include "engine/data/asset_database.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/platform/static_registry.h"
#include "resources/resource_holder.h"

namespace Tarnwick::ForgewellFramework {

namespace {
// The counter lives for the whole run; only tests start it over.
const bool clientNumberReset = (eng::static_registry::add([] { CharacterControl::clientNumber = 0; }), true);

std::string PadTwo(int n) {
    std::string s = std::to_string(n);
    // 7 becomes "07", while 12 and 123 stay as they are. The size check also keeps the unsigned
    // subtraction from wrapping on longer numbers.
    if (s.size() < 2) s.insert(0, 2 - s.size(), '0');
    return s;
}
}  // namespace

void CharacterControl::ManualAwake(CharacterVariation* newVariation) {
    variation = newVariation;
    SetUp();
}

Utils::PersistencyType CharacterControl::GetPersistencyType() {
    CharacterVariation* copy = data.get();
    return copy ? copy->GetPersistencyType() : Utils::PersistencyType::NonPersistent;
}

void CharacterControl::on_create() {
    SetUp();
}

void CharacterControl::SetUp() {
    (void)clientNumberReset;
    CharacterVariation* authored = variation.get();
    // With no variation the flag stays false, so a spawned character passes through here on
    // creation and is set up later by ManualAwake.
    if (authored == nullptr || initialized) return;
    // Set before the database check, so a failed set-up is not tried again.
    initialized = true;

    eng::AssetDatabase* db = eng::AssetDatabase::current_or_null();
    if (db == nullptr) {
        eng::log::error("[CharacterControl] " + scene_object().name() +
                        ": no asset database to copy variation " + authored->name() + " into");
        return;
    }
    CharacterVariation& copy = db->clone_as(*authored);
    // Must be set before the brain wakes and before capacity is applied, since ApplyCapacity and
    // the lifecycle hooks find the copy through it.
    data = &copy;
    levels_.Follow(copy.movementSpeedUpgrade);
    // The callback captures this, which is why on_destroy has to stop the following.
    levels_.Follow(copy.capacityUpgrade, [this] { ApplyCapacity(); });

    if (CharacterBrain* brain = copy.Brain()) {
        brain->OnAwake(this);
    } else {
        eng::log::warning("[CharacterControl] " + scene_object().name() + ": variation " + authored->name() +
                          " has no brain");
    }

    if (get_component<ResourceHolder>() == nullptr) return;
    ApplyCapacity();

    // Runs after ApplyCapacity because it overwrites the first capacity entry, which the level's
    // pack may just have filled.
    if (dynamic_cast<ConsumerVariation*>(authored) != nullptr) SetUpCustomer();
}

void CharacterControl::ApplyCapacity() {
    CharacterVariation* copy = data.get();
    auto* holder = get_component<ResourceHolder>();
    if (copy == nullptr || holder == nullptr) return;
    // Straight on the holder's own pack (a copy of an empty handle would get a list of its own),
    // with copies of the level's pairs, so that the table itself is never changed.
    holder->maxCapacity.Remove(addedCapacity_);
    // The pack is copied twice: one copy is remembered for the next removal, the other goes to the
    // holder, so changes to the holder's pairs cannot alter the remembered amount. With a base of
    // 2 and levels worth 5 and then 8, capacity goes from 7 back to 2 and on to 10. On the first
    // run the remembered pack is empty.
    addedCapacity_ = copy->capacityUpgrade.GetCurrentOther<ResourcePack>(this, "Capacity").Copy();
    holder->maxCapacity.AddPack(addedCapacity_.Copy());
}

void CharacterControl::SetUpCustomer() {
    CharacterVariation* copy = data.get();
    auto* holder = get_component<ResourceHolder>();
    const glm::vec3 minMax = copy->capacityUpgrade.GetCurrentOther<glm::vec3>(this, "MinMax");
    // A zero vector is taken as a missing value, so the customer keeps the capacity it has and
    // gets no client number.
    if (minMax == glm::vec3(0.0f)) {
        eng::log::error("Error finding MinMax capacity for customer");
        return;
    }
    // x is the lower bound and y the upper one; fractions are cut off, so 2.9 counts as 2.
    const int count = eng::random::range_int(static_cast<int>(std::trunc(minMax.x)),
                                             static_cast<int>(std::trunc(minMax.y)));
    ++clientNumber;
    // The counter was raised just above, so the first customer of a run is "Client-01".
    scene_object().set_name("Client-" + PadTwo(clientNumber));

    const auto& wanted = holder->WantedResourcesToReceive();
    if (wanted.empty()) {
        eng::log::error("[CharacterControl] " + scene_object().name() +
                        ": the customer's holder lists no wanted resource to receive; its capacity is kept");
        return;
    }
    // A reference to the holder's own list, so the edits below take effect on the holder directly.
    ResourcePack::List& capacity = holder->maxCapacity.Content();
    // The first entry may be absent or null; either way it gets a fresh pair before being written
    // through.
    if (capacity.empty() || !capacity.front()) {
        if (capacity.empty()) capacity.push_back(nullptr);
        capacity.front() = ResourcePack::MakePair();
    }
    capacity.front()->quantity = count;
    // Only the first wanted resource is used; further entries in the capacity list stay untouched.
    capacity.front()->resource = wanted.front();
}

void CharacterControl::on_start() {
    if (CharacterVariation* copy = data.get())
        if (CharacterBrain* brain = copy->Brain()) brain->FirstFrame();
}

void CharacterControl::on_frame() {
    if (CharacterVariation* copy = data.get())
        if (CharacterBrain* brain = copy->Brain()) brain->FrameTick();
}

void CharacterControl::on_physics_step() {
    if (CharacterVariation* copy = data.get())
        if (CharacterBrain* brain = copy->Brain()) brain->PhysicsTick();
}

void CharacterControl::on_destroy() {
    // Comes first, so that a level change can no longer call ApplyCapacity on a character being
    // destroyed.
    levels_.StopFollowing();
    CharacterVariation* copy = data.get();
    if (copy == nullptr) return;
    CharacterBrain* brain = copy->brainInstanced.get();
    if (brain) brain->Teardown();
    // The copies live as long as the character: customers and helpers come and go all game long.
    if (eng::AssetDatabase* db = eng::AssetDatabase::current_or_null()) {
        // The brain is released after its Teardown and before the variation copy through which it
        // was reached.
        if (brain) db->release_copy(*brain);
        db->release_copy(*copy);
    }
}

}  // namespace Tarnwick::ForgewellFramework

WK_COMPONENT(Tarnwick::ForgewellFramework::CharacterControl, "Tarnwick.ForgewellFramework.CharacterControl") {
    // Only the authored variation is registered; the copy and the set-up flag are run-time state.
    f.field("variation", &Tarnwick::ForgewellFramework::CharacterControl::variation);
}
