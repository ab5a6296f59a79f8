/*
 * Turns the ticks of running payments into one ended event per payment. Both start events lead to
 * StartMonitoringTransaction, which makes a Monitor and a routine for the payment; landed ticks
 * add to the monitor's total and reset its timer, and the routine raises the end once the timer
 * runs out. The list monitors_ owns the records, while the routine and the tick handler hold bare
 * pointers into it.
 */
#include "economy/transactions_manager.h"

#include <algorithm>
#include <utility>

#include "economy/buyable.h"
#include "economy/gain_currency_on_trigger.h"
#include "economy/transaction_type.h"
#include "economy/visual_transaction_variation.h"
#include "engine/data/fields.h"
#include "engine/time/clock.h"

namespace Tarnwick::Woldkeep {

using Bank::Effects::VisualTransactionVariation;
using ForgewellFramework::Buyable;

void TransactionsManager::on_start() {
    currentlyRunningTransactions.clear();
    Buyable::OnAnyTransactionStarted.add(this, &TransactionsManager::StartMonitoringTransaction);
    GainCurrencyOnTrigger::OnAnyTransactionStarted.add(this, &TransactionsManager::StartMonitoringTransaction);
    subscribed_ = true;
}

void TransactionsManager::on_disable() {
    // The monitors' routines stop with the object; their subscriptions must not outlive them.
    DropAll();
}

void TransactionsManager::on_destroy() {
    DropAll();
    // The static events outlive this object, so handlers added in on_start have to be taken off
    // again.
    if (!subscribed_) return;
    Buyable::OnAnyTransactionStarted.remove(this, &TransactionsManager::StartMonitoringTransaction);
    GainCurrencyOnTrigger::OnAnyTransactionStarted.remove(this, &TransactionsManager::StartMonitoringTransaction);
    subscribed_ = false;
}

TransactionsManager::Monitor* TransactionsManager::Find(const VisualTransactionVariation* transaction) {
    for (auto& m : monitors_)
        if (m->transaction.get() == transaction) return m.get();
    return nullptr;
}

void TransactionsManager::Unsubscribe(Monitor& monitor) {
    // Clearing the connection afterwards makes a second call for the same monitor do nothing.
    if (monitor.transaction && monitor.tick) monitor.transaction->OnFinishedTick.remove(monitor.tick);
    monitor.tick = {};
}

void TransactionsManager::DropAll() {
    // Before the monitors are freed, because each tick handler captured a bare pointer to its own.
    for (auto& m : monitors_) Unsubscribe(*m);
    monitors_.clear();
    currentlyRunningTransactions.clear();
}

void TransactionsManager::StartMonitoringTransaction(VisualTransactionVariation* transaction, std::string currencyName,
                                                     ForgewellFramework::TransactionType* type) {
    if (transaction == nullptr || !is_active_and_enabled()) return;
    if (Monitor* running = Find(transaction)) {
        // Its new ticks may take longer than the quiet time left to land.
        running->timer = 0;
        return;
    }
    // Held by pointer so that its address stays the same when monitors_ grows or loses other
    // entries.
    auto monitor = std::make_unique<Monitor>();
    Monitor* m = monitor.get();
    m->transaction = transaction;
    monitors_.push_back(std::move(monitor));
    currentlyRunningTransactions.emplace_back(transaction);
    // The type's name is copied now, so the routine doesn't need the type asset later; a null type
    // gives an empty name.
    start_routine(MonitorTransaction(m, std::move(currencyName), type ? type->name() : std::string()));
}

eng::Routine TransactionsManager::MonitorTransaction(Monitor* m, std::string currencyName, std::string typeName) {
    m->tick = m->transaction->OnFinishedTick.add([m](int change) {
        m->timer = 0;
        m->total += change;
        OnAnyTransactionTick.raise();
    });
    // With the default of 3 seconds, ticks of -4, -4 and -2 landing a second apart keep resetting
    // the timer, and one end with -10 follows about 3 seconds after the last.
    while (m->timer < transactionEndTimer) {
        co_await eng::next_frame();
        m->timer += eng::time::delta_time();
    }
    Unsubscribe(*m);
    // Copied out before the raise, since a listener that disables this component frees the monitor
    // through DropAll.
    const eng::Ref<VisualTransactionVariation> transaction = m->transaction;
    const int total = m->total;
    OnAnyTransactionEnded.raise(total, currencyName, typeName);
    // The raise may have ended the object (and with it every monitor).
    auto& list = currentlyRunningTransactions;
    list.erase(std::remove(list.begin(), list.end(), transaction), list.end());
    // Here m serves as an address to compare and is not read through.
    monitors_.erase(std::remove_if(monitors_.begin(), monitors_.end(), [m](const auto& p) { return p.get() == m; }),
                    monitors_.end());
}

}  // namespace Tarnwick::Woldkeep

using Tarnwick::Woldkeep::TransactionsManager;
WK_COMPONENT(TransactionsManager, "Tarnwick.Woldkeep.TransactionsManager") {
    f.field("transactionEndTimer", &TransactionsManager::transactionEndTimer);
}
