#pragma once
/// An upgrade kept by a scene object instead of an asset: the same fields, events and operations
/// as `Upgrade`, with its level stored per object under
/// "Tarnwick.Upgrader. NAME=<upgradeName> SCENE ID=<id> SPECIFIC=<specificId>", its name the
/// object's name, and its maximum always the `maxLevel` field. Attributes are not told of level
/// changes, and the price check reads the price at the cost attribute's own current level.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/bound_event.h"
#include "engine/event/event.h"
#include "upgrades/attribute.h"
#include "upgrades/level_interfaces.h"

namespace Tarnwick::Bank {
class Currency;
}

namespace Tarnwick::Upgrades {

class IntAttribute;

class UpgradeBehaviour : public eng::Component, public IUpgradeable {
  public:
    inline static eng::StaticEvent<int, int> OnAnyUpdateLevel;
    inline static eng::StaticEvent<> OnAnyResetLevel;
    inline static eng::StaticEvent<int> OnAnyReachMaxLevel;
    UpdateValueEvent OnUpdateLevel;
    ResetValueEvent OnResetLevel;
    ReachMaxValueEvent OnReachMaxLevel;
    eng::BoundEvent<UpgradeBehaviour*> OnUpdateLevelEditorEvent;
    eng::BoundEvent<UpgradeBehaviour*> OnReachMaxLevelEditorEvent;

    /// The scene or state the object belongs to (its current value goes into the key).
    eng::Ref<IntAttribute> id;
    /// This object among those of its scene.
    int specificId = 0;
    /// The name in the storage key.
    std::string upgradeName;
    /// On reaching the maximum, subtract the maximum from the level.
    bool clampLevelToMax = false;

    static constexpr std::string_view SaveKey = "Tarnwick.Upgrader.";

    std::string customName = "Custom Name";
    /// Present for authoring; no operation reads it (`clampLevelToMax` does its work).
    bool decreaseMaxLevelWhenReachMax = false;
    bool hasMaxLevel = false;
    int maxLevel = 0;
    bool maxLevelIsAttribute = false;
    eng::Ref<IntAttribute> maxLevelAttribute;
    int level = 0;
    int initialLevel = 0;
    bool hasAttributes = false;
    std::vector<eng::Ref<Attribute>> attributes;
    bool buyableUpgrade = false;
    int costAttribute = 0;
    eng::Ref<Bank::Currency> currency;

    /// "Tarnwick.Upgrader. NAME=" + upgradeName + " SCENE ID=" + id + " SPECIFIC=" + specificId.
    std::string PrefKey() const;

    int Level() override;
    int MaxLevel() override;
    std::string CustomName() override { return customName; }
    std::string UpgradeName() override;
    void IncreaseLevel(int amount) override;
    void DecreaseLevel(int amount) override;
    void IncreaseLevel() override { IncreaseLevel(1); }
    void DecreaseLevel() override { DecreaseLevel(1); }
    void IncreaseLevelWithAttribute(IntAttribute* value) override;
    void DecreaseLevelWithAttribute(IntAttribute* value) override;
    void ResetLevel() override;
    /// Sets the level and the `maxLevel` field (whatever `maxLevelIsAttribute` says).
    void SetLevel(int value, int max) override;
    void SetLevel(int value) override { WriteLevel(value); }
    /// The three attribute setters below have no effect on a behaviour.
    void SetLevelWithAttribute(IntAttribute*) override {}
    void SetLevelWithAttribute(IntAttribute*, IntAttribute*) override {}
    void SetMax(int max) override { maxLevel = max; }
    void SetMaxWithAttribute(IntAttribute*) override {}

    int NextLevel() { return Level() + 1; }
    bool HasAttributes() const { return hasAttributes; }
    std::vector<eng::Ref<Attribute>>& Attributes() { return attributes; }
    IntAttribute* CostAttribute() const;
    /// The currency covers the cost attribute's price at its own upgrade's current level.
    bool HasCurrencyToBuyNextLevel();
    bool IsMaxedOut();

  private:
    void WriteLevel(int value);
    void CheckMaxLevel();
};

}  // namespace Tarnwick::Upgrades
