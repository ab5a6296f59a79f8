/*
 * Keeps an upgrade's level in the preference store and tells listeners about writes to it.
 * Increases and decreases read the stored level, add the amount, hand the sum to WriteLevel, which
 * stores it and raises the update events, and then let CheckMaxLevel compare the result with the
 * maximum. Resets and direct sets use WriteLevel too, but without that comparison. The purchase
 * queries answer from the attributes, the currency and the same stored level, and leave paying to
 * the caller.
 */
#include "upgrades/upgrade.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "economy/currency.h"
#include "engine/data/fields.h"
#include "engine/data/bound_event_codec.h"
#include "engine/platform/log.h"
#include "engine/platform/prefs.h"
#include "persistence/progress_commit.h"
#include "upgrades/attribute_types.h"

namespace Tarnwick::Upgrades {
namespace {

int Offset(int value, std::int64_t delta) {
    // The sum is made in 64 bits and pinned to the int range, so 2147483647 plus 1 stays
    // 2147483647 instead of overflowing.
    const std::int64_t sum = value + delta;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

const std::string& Upgrade::LevelKey() const {
    // The key is cached and rebuilt when the asset's name differs from the one it was built for.
    // An asset named Speed gets "Tarnwick.Upgrade.LevelSpeed"; under a new name the level is
    // looked up in another entry.
    if (levelKey_.empty() || keyName_ != name()) {
        keyName_ = name();
        levelKey_ = std::string(SaveKey) + "Level" + keyName_;
    }
    return levelKey_;
}

int Upgrade::Level() {
    level = eng::prefs::get_int(LevelKey(), initialLevel);
    return level;
}

int Upgrade::MaxLevel() {
    if (!maxLevelIsAttribute) return maxLevel;
    if (IntAttribute* attribute = maxLevelAttribute.get()) return attribute->Value();
    eng::log::error("[Upgrade] " + name() + " takes its maximum from an attribute, but maxLevelAttribute is not set.");
    return maxLevel;
}

// The level reaches disk in the same step as the coins that paid for it (see
// persistence/progress_commit.h): a crash must not keep the payment and lose the level.
void Upgrade::WriteLevel(int value) {
    const int old = level;
    // Negative results are stored as 0: lowering level 2 by 5 passes in -3 and stores 0.
    level = std::max(value, 0);
    SaveSystem::ProgressCommit::SetPreferenceInt(LevelKey(), level);
    // Level() is called again for each raise, so OnAnyUpdateLevel gets the level as stored at that
    // moment, while old stays the value captured before the write.
    OnUpdateLevel.raise(old, Level());
    OnUpdateLevelEditorEvent.invoke(this);
    OnAnyUpdateLevel.raise(old, Level());
}

void Upgrade::CheckMaxLevel() {
    const int current = Level();
    const int max = MaxLevel();
    if (current < MaxLevel()) return;
    const int overflow = Offset(current, -static_cast<std::int64_t>(max));
    OnReachMaxLevel.raise(overflow);
    OnAnyReachMaxLevel.raise(overflow);
    OnReachMaxLevelEditorEvent.invoke(this);
    // The level is read again because the listeners above may have changed it. Without such a
    // change, level 12 with a maximum of 10 reports 2 and is written back as 2, which raises the
    // update events a second time.
    if (decreaseMaxLevelWhenReachMax) WriteLevel(Offset(Level(), -static_cast<std::int64_t>(max)));
}

void Upgrade::IncreaseLevel(int amount) {
    WriteLevel(Offset(Level(), amount));
    // The attribute hooks run after the new level is written and before the maximum is checked, so
    // they come before any lowering by CheckMaxLevel. DecreaseLevel calls no hook.
    for (const auto& attribute : attributes)
        if (Attribute* a = attribute.get()) a->OnIncreaseUpgrade();
    CheckMaxLevel();
}

void Upgrade::DecreaseLevel(int amount) {
    // The amount is widened before the minus sign because the negative of the smallest int does
    // not fit in an int.
    WriteLevel(Offset(Level(), -static_cast<std::int64_t>(amount)));
    CheckMaxLevel();
}

void Upgrade::IncreaseLevelWithAttribute(IntAttribute* value) {
    if (!value) {
        eng::log::error("[Upgrade] " + name() + ": IncreaseLevelWithAttribute without an attribute.");
        return;
    }
    IncreaseLevel(value->Value());
}

void Upgrade::DecreaseLevelWithAttribute(IntAttribute* value) {
    if (!value) {
        eng::log::error("[Upgrade] " + name() + ": DecreaseLevelWithAttribute without an attribute.");
        return;
    }
    DecreaseLevel(value->Value());
}

void Upgrade::ResetLevel() {
    WriteLevel(0);
    for (const auto& attribute : attributes)
        if (Attribute* a = attribute.get()) a->OnResetUpgrade();
    OnResetLevel.raise();
    OnAnyResetLevel.raise();
}

void Upgrade::SetLevel(int value, int max) {
    WriteLevel(value);
    if (!maxLevelIsAttribute) maxLevel = max;
}

void Upgrade::SetLevelWithAttribute(IntAttribute* value) {
    if (!value) {
        eng::log::error("[Upgrade] " + name() + ": SetLevelWithAttribute without an attribute.");
        return;
    }
    WriteLevel(value->Value());
}

void Upgrade::SetLevelWithAttribute(IntAttribute* value, IntAttribute* max) {
    if (!value || !max) {
        eng::log::error("[Upgrade] " + name() + ": SetLevelWithAttribute needs a level and a maximum attribute.");
        return;
    }
    SetLevel(value->Value(), max->Value());
}

void Upgrade::SetMax(int max) {
    if (!maxLevelIsAttribute) maxLevel = max;
}

void Upgrade::SetMaxWithAttribute(IntAttribute* max) {
    if (maxLevelIsAttribute) return;
    if (!max) {
        eng::log::error("[Upgrade] " + name() + ": SetMaxWithAttribute without an attribute.");
        return;
    }
    maxLevel = max->Value();
}

IntAttribute* Upgrade::CostAttribute() const {
    if (costAttribute < 0 || static_cast<std::size_t>(costAttribute) >= attributes.size()) return nullptr;
    return dynamic_cast<IntAttribute*>(attributes[static_cast<std::size_t>(costAttribute)].get());
}

Attribute* Upgrade::ValueAttribute() const {
    for (const auto& a : attributes)
        if (a && a->name() == "Value") return a.get();
    return nullptr;
}

bool Upgrade::HasCurrencyToBuyNextLevel() {
    IntAttribute* cost = CostAttribute();
    if (!cost) return false;
    Bank::Currency* money = currency.get();
    if (!money) {
        eng::log::error("[Upgrade] " + name() + " has a price but no currency to pay it in.");
        return false;
    }
    // The price is that of the level about to be bought, and having exactly that amount is enough.
    return money->CurrentValue() >= cost->NextValue();
}

bool Upgrade::IsMaxedOut() {
    if (!hasMaxLevel) return false;
    // Levels count from 0, so a maximum of 5 makes 4 the last one: 4 + 1 >= 5. The sum is 64-bit
    // so that the largest int cannot overflow.
    return static_cast<std::int64_t>(Level()) + 1 >= MaxLevel();
}

}  // namespace Tarnwick::Upgrades

// The level member is left out of these fields, since its value comes from the preference store.
WK_ASSET(Tarnwick::Upgrades::Upgrade, "Tarnwick.Upgrades.Upgrade") {
    using Tarnwick::Upgrades::Upgrade;
    f.field("OnUpdateLevelEditorEvent", &Upgrade::OnUpdateLevelEditorEvent);
    f.field("OnReachMaxLevelEditorEvent", &Upgrade::OnReachMaxLevelEditorEvent);
    f.field("customName", &Upgrade::customName);
    f.field("decreaseMaxLevelWhenReachMax", &Upgrade::decreaseMaxLevelWhenReachMax);
    f.field("hasMaxLevel", &Upgrade::hasMaxLevel);
    f.field("maxLevel", &Upgrade::maxLevel);
    f.field("maxLevelIsAttribute", &Upgrade::maxLevelIsAttribute);
    f.field("maxLevelAttribute", &Upgrade::maxLevelAttribute);
    f.field("initialLevel", &Upgrade::initialLevel);
    f.field("hasAttributes", &Upgrade::hasAttributes);
    f.field("attributes", &Upgrade::attributes);
    f.field("buyableUpgrade", &Upgrade::buyableUpgrade);
    f.field("costAttribute", &Upgrade::costAttribute);
    f.field("currency", &Upgrade::currency);
}
