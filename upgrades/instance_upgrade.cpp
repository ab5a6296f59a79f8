/*
 * Keeps the level an owner has reached in an upgrade, either in the record itself or in the
 * preference store, depending on the owner's persistency type. Stored levels go through a key
 * built from the owner's object and the upgrade's name. Since building that key on each read is
 * costly, GetCurrentLevel first asks FindFresh for a remembered level and stores a new one with
 * Remember. All records share one generation counter, and raising it makes every remembered level
 * stale.
 */
#include "upgrades/instance_upgrade.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/data/fields.h"
#include "engine/platform/static_registry.h"
#include "persistence/persistent_values.h"
#include "persistence/scene_object_ids.h"

namespace Tarnwick::Upgrades {
namespace {

using ::Tarnwick::Utils::PersistencyType;

// The limit holds for each record, as each has its own cache.
constexpr std::size_t kMaxCachedOwners = 8;

bool IsStored(PersistencyType type) {
    return type == PersistencyType::FullPersistent || type == PersistencyType::ScenePersistent;
}

// Bumped by every per-owner level write; a remembered level of an older generation is read again.
std::uint64_t levelGeneration = 1;
// Registers a callback that makes remembered levels stale when the static registry runs it; the
// comma expression merely gives the constant a value.
const bool levelGenerationReset [[maybe_unused]] = (eng::static_registry::add([] { ++levelGeneration; }), true);

// Names are short: an inline loop beats a call to memcmp on the per-step path.
bool SameText(const std::string& a, const std::string& b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* pa = a.data();
    const char* pb = b.data();
    for (std::size_t i = 0; i < n; ++i)
        if (pa[i] != pb[i]) return false;
    return true;
}

}  // namespace

std::uint64_t& InstanceUpgrade::Generation() { return levelGeneration; }

void InstanceUpgrade::ForgetCachedLevels() { ++Generation(); }

int InstanceUpgrade::MaxLevel() const {
    ::Tarnwick::Upgrades::Upgrade* bank = upgrade.get();
    // Without an upgrade the highest level is 0.
    return bank ? bank->MaxLevel() : 0;
}

IntAttribute* InstanceUpgrade::CostAttribute() const {
    ::Tarnwick::Upgrades::Upgrade* bank = upgrade.get();
    return bank ? bank->CostAttribute() : nullptr;
}

int InstanceUpgrade::GetCost(int level) {
    ::Tarnwick::Upgrades::Upgrade* bank = upgrade.get();
    IntAttribute* price = bank ? bank->CostAttribute() : nullptr;
    if (!price) return Missing<int>("price");
    return price->GetValue(level);
}

std::string InstanceUpgrade::BuildKey(::Tarnwick::Utils::IPersistable* owner, PersistencyType type,
                                      eng::SceneObject*& object) const {
    const ::Tarnwick::Upgrades::Upgrade* bank = upgrade.get();
    object = owner->GetSceneObject();
    if (!eng::is_alive(object) || !bank) {
        eng::log::error(std::string("[InstanceUpgrade] ") +
                        (bank ? "The owner of upgrade " + bank->name() + " has no scene object"
                              : std::string("No upgrade is set")) +
                        "; the starting level is used and nothing is stored.");
        // The empty key tells both callers to store nothing.
        return {};
    }
    // An object \"Cart\" with an upgrade \"Speed\" gives \"CartSpeed\" when fully persistent, so
    // objects of the same name share one level. Per scene, the object's unique ID takes the place
    // of the name.
    const std::string prefix = type == PersistencyType::FullPersistent
                                   ? object->name()
                                   : TarnSceneObjectExtensions::GetUniqueID(*object);
    return prefix + bank->name();
}

InstanceUpgrade::CachedLevel* InstanceUpgrade::FindFresh(const ::Tarnwick::Utils::IPersistable* owner,
                                                         const eng::SceneObject& object, PersistencyType type) {
    for (CachedLevel& entry : cache_) {
        // Remember keeps one entry per owner, so the first match decides and any mismatch below
        // ends the search.
        if (entry.owner != owner) continue;
        // The floor is compared because startingLevel can rise after the entry was made, for
        // instance through GlobalLevelFollower::Lift.
        if (entry.generation != Generation() || entry.object != object.handle() || entry.type != type ||
            entry.floor != startingLevel)
            return nullptr;
        // Asset names are fixed once loaded: the asset's identity stands for its name.
        if (entry.bank != upgrade.get() || !entry.bank) return nullptr;
        // The key is made of the names along the chain (and, per scene, the world position).
        const eng::Transform* t = &object.transform();
        // Walks up from the object and compares each link with the remembered one, so a rename or
        // a new parent along the way makes the entry stale.
        for (const auto& [link, linkName] : entry.chain) {
            if (t != link || !SameText(t->scene_object().name(), linkName)) return nullptr;
            t = t->parent();
        }
        // A transform left over after the walk means that the old root has been given a parent.
        // The position is compared exactly, since any move can change the key.
        if (type == PersistencyType::ScenePersistent && (t != nullptr || entry.position != object.transform().position()))
            return nullptr;
        return &entry;
    }
    return nullptr;
}

InstanceUpgrade::CachedLevel& InstanceUpgrade::Remember(const ::Tarnwick::Utils::IPersistable* owner,
                                                        const eng::SceneObject& object, PersistencyType type,
                                                        std::string key, int value) {
    auto it = std::find_if(cache_.begin(), cache_.end(), [owner](const CachedLevel& e) { return e.owner == owner; });
    if (it == cache_.end()) {
        // Drops the entry that was added first, even if it was read recently.
        if (cache_.size() >= kMaxCachedOwners) cache_.erase(cache_.begin());
        it = cache_.insert(cache_.end(), CachedLevel{});
    }
    CachedLevel& entry = *it;
    const ::Tarnwick::Upgrades::Upgrade* bank = upgrade.get();
    entry.owner = owner;
    entry.object = object.handle();
    entry.type = type;
    entry.bank = bank;
    entry.chain.clear();
    for (const eng::Transform* t = &object.transform(); t; t = t->parent()) {
        entry.chain.emplace_back(t, t->scene_object().name());
        // A fully persistent key uses just the object's own name, so its parents need not be
        // remembered.
        if (type != PersistencyType::ScenePersistent) break;
    }
    entry.position = object.transform().position();
    entry.key = std::move(key);
    entry.floor = startingLevel;
    entry.value = value;
    // Callers that raise the generation must do so before Remember, or the new entry would be
    // stale at once.
    entry.generation = Generation();
    return entry;
}

int InstanceUpgrade::GetCurrentLevel(::Tarnwick::Utils::IPersistable* owner) {
    if (!owner) {
        eng::log::error("[InstanceUpgrade] GetCurrentLevel without an owner; the starting level is used.");
        return startingLevel;
    }
    const PersistencyType type = owner->GetPersistencyType();
    if (!IsStored(type)) {
        // This level lives in the record, so owners that are not stored and use the same record
        // share it.
        currentLevelNonPersistent = std::max(currentLevelNonPersistent, startingLevel);
        return currentLevelNonPersistent;
    }
    // A fresh entry saves both building the key and reading the store.
    if (eng::SceneObject* object = owner->GetSceneObject(); eng::is_alive(object))
        if (const CachedLevel* entry = FindFresh(owner, *object, type)) return entry->value;

    eng::SceneObject* object = nullptr;
    std::string key = BuildKey(owner, type, object);
    if (key.empty()) return startingLevel;
    SaveSystem::PersistentInt stored(key, startingLevel);
    const int read = stored.Value();
    // The starting level is a floor: stored 1 with a start of 3 gives 3, which is written back,
    // while stored 5 stays 5.
    const int value = std::max(read, startingLevel);
    if (value != read) {
        stored.SetValue(value);
        ForgetCachedLevels();
    }
    // BuildKey has filled in the object, which is alive whenever the key is not empty. The key is
    // moved from here, so this must be its last use.
    Remember(owner, *object, type, std::move(key), value);
    return value;
}

void InstanceUpgrade::SetCurrentLevel(::Tarnwick::Utils::IPersistable* owner, int level) {
    if (!owner) {
        eng::log::error("[InstanceUpgrade] SetCurrentLevel without an owner; nothing is stored.");
        return;
    }
    const PersistencyType type = owner->GetPersistencyType();
    // A request below the floor is raised: level 0 with a start of 2 becomes 2.
    const int value = std::max(level, startingLevel);
    if (!IsStored(type)) {
        currentLevelNonPersistent = value;
        return;
    }
    eng::SceneObject* object = nullptr;
    std::string key = BuildKey(owner, type, object);
    if (key.empty()) return;
    SaveSystem::PersistentInt(key, 0).SetValue(value);
    // Another record (or owner) may read the same key: every cached level is re-read.
    ForgetCachedLevels();
    Remember(owner, *object, type, std::move(key), value);
}

}  // namespace Tarnwick::Upgrades

// The remembered levels are not registered as a field; they are rebuilt by reading.
WK_RECORD(Tarnwick::Upgrades::InstanceUpgrade, "Tarnwick.Upgrades.InstanceUpgrade") {
    using Tarnwick::Upgrades::InstanceUpgrade;
    f.field("upgrade", &InstanceUpgrade::upgrade);
    f.field("startingLevel", &InstanceUpgrade::startingLevel);
    f.field("currentLevelNonPersistent", &InstanceUpgrade::currentLevelNonPersistent);
}
