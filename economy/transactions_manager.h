#pragma once
/// Watches every flying-coin payment (into pads and from pick-ups) and reports each as one
/// finished transaction with its signed total once no tick of it has landed for
/// `transactionEndTimer` seconds. Purchases report negative totals, pick-ups positive ones.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/event.h"
#include "engine/routine/routine.h"

namespace Tarnwick::Bank::Effects {
class VisualTransactionVariation;
}
namespace Tarnwick::ForgewellFramework {
class TransactionType;
}

namespace Tarnwick::Woldkeep {

class TransactionsManager : public eng::Component {
public:
    /// (transaction value, currency name, transaction type name).
    inline static eng::StaticEvent<int, std::string, std::string> OnAnyTransactionEnded;
    /// A tick of a monitored transaction landed.
    inline static eng::StaticEvent<> OnAnyTransactionTick;
    /// Quiet time after which a transaction counts as ended.
    float transactionEndTimer = 3;
    /// The payments being monitored, in the order they started.
    std::vector<eng::Ref<Bank::Effects::VisualTransactionVariation>> currentlyRunningTransactions;

    /// Monitors `transaction` unless it already is; a payment that starts again while monitored
    /// continues its transaction and restarts its quiet time.
    void StartMonitoringTransaction(Bank::Effects::VisualTransactionVariation* transaction, std::string currencyName,
                                    ForgewellFramework::TransactionType* type);

    void on_start() override;
    void on_disable() override;
    void on_destroy() override;

private:
    struct Monitor {
        eng::Ref<Bank::Effects::VisualTransactionVariation> transaction;
        eng::Connection tick;
        int total = 0;
        float timer = 0;
    };
    eng::Routine MonitorTransaction(Monitor* monitor, std::string currencyName, std::string typeName);
    Monitor* Find(const Bank::Effects::VisualTransactionVariation* transaction);
    void Unsubscribe(Monitor& monitor);
    void DropAll();

    std::vector<std::unique_ptr<Monitor>> monitors_;
    bool subscribed_ = false;
};

}  // namespace Tarnwick::Woldkeep
