#pragma once
/// A countable kind (coins, a wool colour, machine energy). It owns one global balance kept in the
/// preference store under "Bank_" + its name, announced on every change, and it is the identity of
/// a resource kind in resource packs (which count per kind without touching the balance).
#include <functional>
#include <string>

#include "engine/core/data_asset.h"
#include "engine/core/scene_object.h"
#include "engine/event/bound_event.h"
#include "engine/event/event.h"

namespace Tarnwick::Bank::Effects {
class CurrencyEffectBase;
}

namespace Tarnwick::Bank {

class Currencies;

class Currency : public eng::DataAsset {
public:
    /// (old, new). Declared for listeners; no operation raises it.
    eng::Event<int, int> OnBeforeUpdateCurrency;
    /// (old, new) on every balance change.
    eng::Event<int, int> OnUpdateCurrency;
    /// (stored before, stored after) whenever the balance is written.
    eng::Event<int, int> OnUpdateSave;
    /// The value being written; the stored value is the truth.
    int currentValue = 0;
    eng::Ref<eng::Object> icon;
    /// The group this currency belongs to.
    eng::Ref<Currencies> currencies;
    /// The balance before anything was stored.
    int initialValue = 0;
    eng::Ref<::Tarnwick::Bank::Effects::CurrencyEffectBase> currencyEffect;
    /// Screen anchor that gain effects fly to and spend effects fly from (set by the on-screen counter).
    eng::Ref<eng::SceneObject> UITransform;
    eng::BoundEvent<> OnUpdateCurrencyEditorEvent;
    eng::BoundEvent<> OnGainCurrencyEditorEvent;
    /// Declared for authoring; no operation raises it.
    eng::BoundEvent<> OnSpentCurrencyEditorEvent;

    eng::Object* Icon() const { return icon.get(); }
    ::Tarnwick::Bank::Effects::CurrencyEffectBase* Effects() const;
    /// "Bank_" + the asset's name.
    const std::string& SaveKey() const;

    /// The stored balance, or `initialValue` when none is stored. Reads the store every time.
    int CurrentValue() const;
    /// Stores `value` and raises the change events (see the README for their order).
    void SetCurrentValue(int value);

    /// Changes the balance by `count` (no lower bound), then raises the group's gain event.
    void Gain(int count);
    /// Changes the balance by −`count` (it may go negative), then raises the group's spend event.
    void Spend(int count);
    /// Plays the gain effect from `from` to `UITransform`; the balance changes when it finishes.
    void GainWithEffects(int count, eng::Transform* from);
    /// Plays the spend effect from `UITransform` to `to`; the balance changes when it finishes.
    void SpentWithEffects(int count, eng::Transform* to);
    void GainEffects(eng::Transform* from);
    void GainEffects(eng::Transform* from, std::function<void()> onFinished);
    void SpentEffects(eng::Transform* to);
    void SpentEffects(eng::Transform* to, std::function<void()> onFinished);

    /// Writes `currentValue` to the store and raises `OnUpdateSave`; the store is flushed at once,
    /// or with the save at the end of the frame while a save store commits.
    void SaveCurrency();
    /// Writes 0 (with the change events), then deletes the stored key: later reads give
    /// `initialValue` again.
    void ResetCurrency();
    void Initialize(Currencies* group, int initial);

private:
    eng::Transform* Anchor() const;
    bool HasEffects() const;
    mutable std::string saveKey_;
    mutable std::string keyName_;
};

}  // namespace Tarnwick::Bank
