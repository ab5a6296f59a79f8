/*
 * Keeps the level of an upgrade that belongs to a scene object, under a preference key built from
 * three of its fields. A step up or down reads the stored level, writes the adjusted one through
 * WriteLevel, which raises the update events, and then runs CheckMaxLevel. Resets and direct sets
 * skip that last check. The static events are this class's own, so a listener of Upgrade's static
 * events hears nothing from these objects.
 */
#include "upgrades/upgrade_behaviour.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "economy/currency.h"
#include "engine/core/scene_object.h"
#include "engine/data/bound_event_codec.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "engine/platform/prefs.h"
#include "persistence/progress_commit.h"
#include "upgrades/attribute_types.h"

namespace Tarnwick::Upgrades {
namespace {

int Offset(int value, std::int64_t delta) {
    // Working in 64 bits lets the clamp see the true sum: -2147483648 minus 1 stays at -2147483648
    // instead of overflowing.
    const std::int64_t sum = value + delta;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

std::string UpgradeBehaviour::PrefKey() const {
    // A missing id counts as 0, the same as an id whose value is 0. Name Gate, id 3 and specificId
    // 2 give "Tarnwick.Upgrader. NAME=Gate SCENE ID=3 SPECIFIC=2". Two objects with equal parts
    // share one stored level, and changing a part moves the object to another entry.
    const int scene = id ? id->Value() : 0;
    return std::string(SaveKey) + " NAME=" + upgradeName + " SCENE ID=" + std::to_string(scene) +
           " SPECIFIC=" + std::to_string(specificId);
}

// This is the object's name, while the storage key uses the upgradeName field, so renaming the
// object keeps its stored level.
std::string UpgradeBehaviour::UpgradeName() { return scene_object().name(); }

int UpgradeBehaviour::Level() {
    level = eng::prefs::get_int(PrefKey(), initialLevel);
    return level;
}

int UpgradeBehaviour::MaxLevel() {
    if (!maxLevelIsAttribute) return maxLevel;
    if (IntAttribute* attribute = maxLevelAttribute.get()) return attribute->Value();
    eng::log::error("[UpgradeBehaviour] " + scene_object().name() +
                    " takes its maximum from an attribute, but maxLevelAttribute is not set.");
    return maxLevel;
}

// Stored in the same step as a payment, like an upgrade asset's level.
void UpgradeBehaviour::WriteLevel(int value) {
    const int old = level;
    level = std::max(value, 0);
    SaveSystem::ProgressCommit::SetPreferenceInt(PrefKey(), level);
    OnUpdateLevel.raise(old, Level());
    OnUpdateLevelEditorEvent.invoke(this);
    OnAnyUpdateLevel.raise(old, Level());
}

void UpgradeBehaviour::CheckMaxLevel() {
    if (Level() < maxLevel) return;
    // The level is read anew for each step, because a listener may have changed it in between.
    OnReachMaxLevel.raise(Offset(Level(), -static_cast<std::int64_t>(maxLevel)));
    OnAnyReachMaxLevel.raise(Offset(Level(), -static_cast<std::int64_t>(maxLevel)));
    OnReachMaxLevelEditorEvent.invoke(this);
    // The maximum is subtracted instead of serving as a cap: level 7 with maxLevel 5 reports 2 and
    // is then stored as 2, not 5. The write goes to WriteLevel directly, so this check does not
    // run again.
    if (clampLevelToMax) WriteLevel(Offset(Level(), -static_cast<std::int64_t>(maxLevel)));
}

void UpgradeBehaviour::IncreaseLevel(int amount) {
    WriteLevel(Offset(Level(), amount));
    CheckMaxLevel();
}

void UpgradeBehaviour::DecreaseLevel(int amount) {
    WriteLevel(Offset(Level(), -static_cast<std::int64_t>(amount)));
    CheckMaxLevel();
}

void UpgradeBehaviour::IncreaseLevelWithAttribute(IntAttribute* value) {
    if (!value) {
        eng::log::error("[UpgradeBehaviour] " + scene_object().name() + ": IncreaseLevelWithAttribute without an attribute.");
        return;
    }
    IncreaseLevel(value->Value());
}

void UpgradeBehaviour::DecreaseLevelWithAttribute(IntAttribute* value) {
    if (!value) {
        eng::log::error("[UpgradeBehaviour] " + scene_object().name() + ": DecreaseLevelWithAttribute without an attribute.");
        return;
    }
    DecreaseLevel(value->Value());
}

void UpgradeBehaviour::ResetLevel() {
    WriteLevel(0);
    OnResetLevel.raise();
    OnAnyResetLevel.raise();
}

void UpgradeBehaviour::SetLevel(int value, int max) {
    WriteLevel(value);
    maxLevel = max;
}

IntAttribute* UpgradeBehaviour::CostAttribute() const {
    if (costAttribute < 0 || static_cast<std::size_t>(costAttribute) >= attributes.size()) return nullptr;
    return dynamic_cast<IntAttribute*>(attributes[static_cast<std::size_t>(costAttribute)].get());
}

bool UpgradeBehaviour::HasCurrencyToBuyNextLevel() {
    IntAttribute* cost = CostAttribute();
    // Without a price attribute the answer is a silent false; a price without a currency is logged
    // as an error.
    if (!cost) return false;
    Bank::Currency* money = currency.get();
    if (!money) {
        eng::log::error("[UpgradeBehaviour] " + scene_object().name() + " has a price but no currency to pay it in.");
        return false;
    }
    return money->CurrentValue() >= cost->Value();
}

bool UpgradeBehaviour::IsMaxedOut() {
    if (!hasMaxLevel) return false;
    // With a maximum of 3 the last level is 2, since 2 + 1 >= 3. A level above the maximum counts
    // as maxed out too.
    return static_cast<std::int64_t>(Level()) + 1 >= MaxLevel();
}

}  // namespace Tarnwick::Upgrades

using Tarnwick::Upgrades::UpgradeBehaviour;
// The two bound events are listed, while the plain ones such as OnUpdateLevel are not. The level
// member is absent too, as it is read from the preference store.
WK_COMPONENT(UpgradeBehaviour, "Tarnwick.Upgrades.UpgradeBehaviour") {
    f.field("OnUpdateLevelEditorEvent", &UpgradeBehaviour::OnUpdateLevelEditorEvent);
    f.field("OnReachMaxLevelEditorEvent", &UpgradeBehaviour::OnReachMaxLevelEditorEvent);
    f.field("id", &UpgradeBehaviour::id);
    f.field("specificId", &UpgradeBehaviour::specificId);
    f.field("upgradeName", &UpgradeBehaviour::upgradeName);
    f.field("clampLevelToMax", &UpgradeBehaviour::clampLevelToMax);
    f.field("customName", &UpgradeBehaviour::customName);
    f.field("decreaseMaxLevelWhenReachMax", &UpgradeBehaviour::decreaseMaxLevelWhenReachMax);
    f.field("hasMaxLevel", &UpgradeBehaviour::hasMaxLevel);
    f.field("maxLevel", &UpgradeBehaviour::maxLevel);
    f.field("maxLevelIsAttribute", &UpgradeBehaviour::maxLevelIsAttribute);
    f.field("maxLevelAttribute", &UpgradeBehaviour::maxLevelAttribute);
    f.field("initialLevel", &UpgradeBehaviour::initialLevel);
    f.field("hasAttributes", &UpgradeBehaviour::hasAttributes);
    f.field("attributes", &UpgradeBehaviour::attributes);
    f.field("buyableUpgrade", &UpgradeBehaviour::buyableUpgrade);
    f.field("costAttribute", &UpgradeBehaviour::costAttribute);
    f.field("currency", &UpgradeBehaviour::currency);
}
