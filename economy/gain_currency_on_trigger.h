#pragma once
/// A one-shot pick-up: the first character to enter its trigger gets `quantity` of `currency`
/// as coins flying to him, after `collectDelay`; the pick-up deactivates itself after
/// `disableDelay`. Enabling it again arms it again.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/event.h"
#include "engine/physics/collider.h"

namespace eng::anim {
class Animator;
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
}  // namespace Tarnwick::ForgewellFramework

namespace Tarnwick::Woldkeep {

class GainCurrencyOnTrigger : public eng::Component {
public:
    /// A pick-up's payment began: (its transaction copy, the currency's name, the type).
    inline static eng::StaticEvent<Bank::Effects::VisualTransactionVariation*, std::string,
                                   ForgewellFramework::TransactionType*>
        OnAnyTransactionStarted;
    eng::Ref<Bank::Currency> currency;
    eng::Ref<ForgewellFramework::TriggerEventSender> triggerEventSender;
    /// The template of the payment; each pick-up flies its own copy.
    eng::Ref<Bank::Effects::VisualTransactionVariation> visualTransaction;
    eng::Ref<ForgewellFramework::TransactionType> transactionType;
    /// Optional; fired with `triggerEventName` when the payment starts.
    eng::Ref<eng::anim::Animator> animator;
    std::string triggerEventName;
    float collectDelay = 0;
    /// Authored long enough for the payment to land: deactivating ends what is still running.
    float disableDelay = 0;
    /// This pick-up's copy of `visualTransaction`, made at creation.
    eng::Ref<Bank::Effects::VisualTransactionVariation> visualInstance;
    int quantity = 0;
    bool wasTriggered = false;

    void SetReward(Bank::Currency* newCurrency, int value);

    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    void HandleTriggerEnter(eng::Collider& other);
    void Subscribe();
    void Unsubscribe();
    void Pay(eng::Ref<eng::SceneObject> collector);

    eng::Ref<ForgewellFramework::TriggerEventSender> subscribed_;
};

}  // namespace Tarnwick::Woldkeep
