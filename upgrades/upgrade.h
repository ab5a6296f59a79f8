#pragma once
/// An upgrade (asset menu "Tarnwick/Upgrades/Upgrade"): one global level kept in the preference
/// store under "Tarnwick.Upgrade.Level" + the asset's name, and the attribute tables that turn a
/// level into values. Every level write raises OnUpdateLevel, OnUpdateLevelEditorEvent and
/// OnAnyUpdateLevel, also when the value does not change.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/data_asset.h"
#include "engine/event/bound_event.h"
#include "engine/event/event.h"
#include "upgrades/attribute.h"
#include "upgrades/level_interfaces.h"

namespace Tarnwick::Bank {
class Currency;
}

namespace Tarnwick::Upgrades {

class IntAttribute;

class Upgrade : public eng::DataAsset, public IUpgradeable {
public:
    /// (old, new) after any upgrade's level was written.
    inline static eng::StaticEvent<int, int> OnAnyUpdateLevel;
    /// After any upgrade was reset.
    inline static eng::StaticEvent<> OnAnyResetLevel;
    /// (level − maximum) when any upgrade reaches its maximum.
    inline static eng::StaticEvent<int> OnAnyReachMaxLevel;
    UpdateValueEvent OnUpdateLevel;
    ResetValueEvent OnResetLevel;
    ReachMaxValueEvent OnReachMaxLevel;
    eng::BoundEvent<Upgrade*> OnUpdateLevelEditorEvent;
    eng::BoundEvent<Upgrade*> OnReachMaxLevelEditorEvent;

    /// Prefix of the stored level's key (the key is this, "Level" and the asset's name).
    static constexpr std::string_view SaveKey = "Tarnwick.Upgrade.";

    std::string customName = "Custom Name";
    /// On reaching the maximum, subtract it from the level and keep the excess.
    bool decreaseMaxLevelWhenReachMax = false;
    /// Whether the upgrade has a last level (read by `IsMaxedOut`).
    bool hasMaxLevel = false;
    int maxLevel = 0;
    bool maxLevelIsAttribute = false;
    eng::Ref<IntAttribute> maxLevelAttribute;
    /// In-memory copy of the level, refreshed by every read and write; it supplies the old value
    /// of the update notifications.
    int level = 0;
    /// The level while nothing is stored.
    int initialLevel = 0;
    bool hasAttributes = false;
    std::vector<eng::Ref<Attribute>> attributes;
    /// Authoring flag: one attribute is the price (run-time operations do not read it).
    bool buyableUpgrade = false;
    /// Index into `attributes` of the price attribute.
    int costAttribute = 0;
    eng::Ref<Bank::Currency> currency;

    // ILevel / IUpgradeable.
    /// The stored level, or `initialLevel` when none is stored.
    int Level() override;
    int MaxLevel() override;
    std::string CustomName() override { return customName; }
    std::string UpgradeName() override { return name(); }
    void IncreaseLevel(int amount) override;
    void DecreaseLevel(int amount) override;
    void IncreaseLevel() override { IncreaseLevel(1); }
    void DecreaseLevel() override { DecreaseLevel(1); }
    void IncreaseLevelWithAttribute(IntAttribute* value) override;
    void DecreaseLevelWithAttribute(IntAttribute* value) override;
    /// Writes level 0, calls every attribute's reset hook, then raises the reset events.
    void ResetLevel() override;
    void SetLevel(int value, int max) override;
    void SetLevel(int value) override { WriteLevel(value); }
    void SetLevelWithAttribute(IntAttribute* value) override;
    /// Sets the level and, unless the maximum comes from an attribute, the maximum.
    void SetLevelWithAttribute(IntAttribute* value, IntAttribute* max) override;
    void SetMax(int max) override;
    void SetMaxWithAttribute(IntAttribute* max) override;

    /// Ignored when the maximum comes from `maxLevelAttribute`. Held in memory only.
    void SetMaxLevel(int value) { SetMax(value); }
    int NextLevel() { return Level() + 1; }
    bool HasAttributes() const { return hasAttributes; }
    std::vector<eng::Ref<Attribute>>& Attributes() { return attributes; }
    /// `attributes[costAttribute]` when it exists and is an IntAttribute, else null.
    IntAttribute* CostAttribute() const;
    /// The first attribute named exactly "Value", else null.
    Attribute* ValueAttribute() const;
    /// The currency covers the price of the next level (false without a price attribute).
    bool HasCurrencyToBuyNextLevel();
    /// The upgrade stands on its last level, MaxLevel − 1 (never without `hasMaxLevel`).
    bool IsMaxedOut();

    /// The first attribute that is a T, else null.
    template <class T>
    T* GetAttribute() const {
        for (const auto& a : attributes)
            if (T* t = dynamic_cast<T*>(a.get())) return t;
        return nullptr;
    }
    /// The first attribute that is a T and is named exactly `attributeName`, else null.
    template <class T>
    T* GetAttribute(std::string_view attributeName) const {
        for (const auto& a : attributes)
            if (T* t = dynamic_cast<T*>(a.get()))
                if (a->name() == attributeName) return t;
        return nullptr;
    }
    template <class T>
    bool TryGetAttribute(T*& attribute) const {
        attribute = GetAttribute<T>();
        return attribute != nullptr;
    }

    /// "Tarnwick.Upgrade.Level" + the asset's name.
    const std::string& LevelKey() const;

private:
    void WriteLevel(int value);
    void CheckMaxLevel();
    mutable std::string levelKey_;
    mutable std::string keyName_;
};

}  // namespace Tarnwick::Upgrades
