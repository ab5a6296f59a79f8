#pragma once
/// A per-owner level: an upgrade asset used as a bank of attribute tables, paired with a level
/// that belongs to one owner (a converter, a machine, a spawner, a character). The owner says how
/// it persists (`IPersistable`):
///   FullPersistent   save-store key = owner's scene-object name + upgrade name
///   ScenePersistent  save-store key = GetUniqueID(owner's scene object) + upgrade name
///   otherwise        `currentLevelNonPersistent` of this record, in memory
/// An owner's level is never below `startingLevel`. No events are raised.
///
/// `GetCurrentLevel` is called every movement step: a record remembers, per owner, the key and the
/// level it last read or wrote, and answers from memory while the owner's key ingredients (names,
/// parents, position) are unchanged and no level was written through any record since. Code that
/// changes the save store behind the records' back calls `ForgetCachedLevels()`.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/platform/log.h"
#include "persistence/persistable.h"
#include "upgrades/attribute_types.h"
#include "upgrades/list_attribute.h"
#include "upgrades/upgrade.h"

namespace Tarnwick::Upgrades {

class InstanceUpgrade {
public:
    /// The asset whose tables, maximum and price are used (its global level is not consulted).
    eng::Ref<::Tarnwick::Upgrades::Upgrade> upgrade;
    /// The lowest level an owner can have, and the level of a new owner.
    int startingLevel = 0;
    /// The level of non-persistent owners (shared by every owner of this record).
    int currentLevelNonPersistent = 0;

    ::Tarnwick::Upgrades::Upgrade* Upgrade() const { return upgrade.get(); }
    int StartingLevel() const { return startingLevel; }
    void SetStartingLevel(int value) { startingLevel = value; }
    int MaxLevel() const;
    IntAttribute* CostAttribute() const;

    int GetCurrentLevel(::Tarnwick::Utils::IPersistable* owner);
    void SetCurrentLevel(::Tarnwick::Utils::IPersistable* owner, int level);

    /// The "Value" attribute as a table of T, at `level`.
    template <class T>
    T GetValue(int level) {
        ::Tarnwick::Upgrades::Upgrade* bank = upgrade.get();
        auto* table = bank ? dynamic_cast<ListAttribute<T>*>(bank->ValueAttribute()) : nullptr;
        if (!table) return Missing<T>("Value");
        return table->GetValue(level);
    }
    template <class T>
    T GetCurrentValue(::Tarnwick::Utils::IPersistable* owner) {
        return GetValue<T>(GetCurrentLevel(owner));
    }
    /// The attribute named `attributeName` as a table of T, at `level`.
    template <class T>
    T GetOther(int level, std::string_view attributeName) {
        ::Tarnwick::Upgrades::Upgrade* bank = upgrade.get();
        auto* table = bank ? bank->GetAttribute<ListAttribute<T>>(attributeName) : nullptr;
        if (!table) return Missing<T>(attributeName);
        return table->GetValue(level);
    }
    template <class T>
    T GetCurrentOther(::Tarnwick::Utils::IPersistable* owner, std::string_view attributeName) {
        return GetOther<T>(GetCurrentLevel(owner), attributeName);
    }
    /// The price attribute at `level` (0, with an error, when the upgrade has none).
    int GetCost(int level);

    /// Makes every record read its levels from the save store again.
    static void ForgetCachedLevels();

private:
    struct CachedLevel {
        const ::Tarnwick::Utils::IPersistable* owner = nullptr;
        eng::Handle object;
        ::Tarnwick::Utils::PersistencyType type = ::Tarnwick::Utils::PersistencyType::NonPersistent;
        const ::Tarnwick::Upgrades::Upgrade* bank = nullptr;
        /// The owner's object and (scene-persistent) its ancestors, with their names.
        std::vector<std::pair<const eng::Transform*, std::string>> chain;
        glm::vec3 position{0.0f};
        std::string key;
        int floor = 0;  ///< `startingLevel` when read
        int value = 0;
        std::uint64_t generation = 0;
    };

    /// The owner's cached entry, or null when it is missing or stale.
    CachedLevel* FindFresh(const ::Tarnwick::Utils::IPersistable* owner, const eng::SceneObject& object,
                           ::Tarnwick::Utils::PersistencyType type);
    CachedLevel& Remember(const ::Tarnwick::Utils::IPersistable* owner, const eng::SceneObject& object,
                          ::Tarnwick::Utils::PersistencyType type, std::string key, int value);
    /// The save-store key of a persistent owner; empty (with an error) when it cannot be built.
    std::string BuildKey(::Tarnwick::Utils::IPersistable* owner, ::Tarnwick::Utils::PersistencyType type, eng::SceneObject*& object) const;

    template <class T>
    T Missing(std::string_view attributeName) {
        const std::string what(attributeName);
        bool known = false;
        for (const auto& r : reported_) known = known || r == what;
        if (!known) {
            reported_.push_back(what);
            const ::Tarnwick::Upgrades::Upgrade* bank = upgrade.get();
            eng::log::error("[InstanceUpgrade] " +
                            (bank ? "Upgrade " + bank->name() + " has no attribute \"" + what +
                                        "\" with the requested value type."
                                  : std::string("No upgrade is set; attribute \"") + what + "\" cannot be read."));
        }
        return T{};
    }

    static std::uint64_t& Generation();
    std::vector<CachedLevel> cache_;
    std::vector<std::string> reported_;
};

}  // namespace Tarnwick::Upgrades
