#pragma once
/// A pad bought by standing on it: while the herder is in its trigger volume, coins fly from the
/// herder into the pad and the remaining cost, stored per scene object, counts down; at 0 the
/// thing is bought. A partly paid pad resumes at its stored amount.
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/bound_event.h"
#include "engine/event/event.h"
#include "engine/physics/collider.h"
#include "engine/routine/routine.h"
#include "persistence/persistent_values.h"

namespace eng::ui {
class TextLabel;
}
namespace Tarnwick::Bank {
class Currency;
}
namespace Tarnwick::Bank::Effects {
class VisualTransactionVariation;
}

namespace Tarnwick::ForgewellFramework {

class TransactionType;
class TriggerEventSender;

class Buyable : public eng::Component {
public:
    /// A payment into some buyable began: (its transaction copy, the currency's name, the type).
    inline static eng::StaticEvent<Bank::Effects::VisualTransactionVariation*, std::string, TransactionType*>
        OnAnyTransactionStarted;
    inline static eng::StaticEvent<> OnAnyBought;
    /// The herder stepped on a pad with a price left while he has none of its currency to pay.
    inline static eng::StaticEvent<Buyable*> OnAnyPaymentRefused;
    eng::Event<> OnBought;
    eng::Ref<Bank::Currency> currency;
    int defaultCost = 0;
    eng::Ref<TriggerEventSender> trigger;
    eng::Ref<eng::ui::TextLabel> priceUI;
    eng::Ref<Bank::Effects::VisualTransactionVariation> visualTransaction;
    eng::Ref<TransactionType> type;
    eng::BoundEvent<> buyEvent;
    /// This pad's own copy of `visualTransaction`.
    eng::Ref<Bank::Effects::VisualTransactionVariation> visualInstance;
    /// The remaining cost, under the scene object's unique id + "cost"; standard value `defaultCost`.
    std::optional<SaveSystem::PersistentInt> currentCost;
    /// The payment routine, held from entering until the herder leaves.
    std::optional<eng::RoutineHandle> transactionCo;

    TransactionType* Type() const { return type.get(); }
    /// The remaining cost (creating the stored value as at creation when needed).
    int CurrentCost();
    /// Stores `cost` as the remaining cost and refreshes the label.
    void SetCost(int cost);
    /// Only meaningful before creation has stored a cost.
    void SetDefaultCost(int cost) { defaultCost = cost; }
    /// Shows "MAX" on the label, if any.
    void SetMax();
    /// Pays the remaining cost at once, free of charge (a developer's cheat): bought as if paid.
    void BuyNow() { UpdatePrice(-CurrentCost()); }

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

protected:
    void HandleTriggerEnter(eng::Collider& other);
    void HandleTriggerExit(eng::Collider& other);
    void UpdatePrice(int step);
    void RefreshLabel();
    void StopTest();

private:
    void EnsureCost();
    eng::Ref<TriggerEventSender> subscribedTrigger_;
    eng::Ref<Bank::Effects::VisualTransactionVariation> subscribedVisual_;
};

}  // namespace Tarnwick::ForgewellFramework
