/*
 * Turns game events into analytics events: handlers attached to the game's notifications update
 * counters, build an event name and pass it to the KPI manager. The handlers come in three groups,
 * general, CPI and RR, each with its own flag, so each can be attached and detached independently
 * and repeated calls do no harm to the pairing. Purchases, field tiles and customer tiles have
 * running totals, which exist only once SubscribeToEvents has run. Purchases and upgrades share
 * one path, so that an upgrade also counts as a purchase.
 */
#include "analytics/woldkeep_kpi_subscriber.h"

#include <utility>

#include "analytics/kpi_manager.h"
#include "economy/buyable.h"
#include "economy/buyable_upgrade.h"
#include "economy/currency.h"
#include "economy/tile.h"
#include "economy/tile_bought_type.h"
#include "tutorial/tutorial.h"
#include "economy/tile_buyer.h"
#include "economy/transactions_manager.h"
#include "engine/data/fields.h"
#include "engine/platform/number_format.h"
#include "game/first_input_check.h"
#include "game/sheep_machine.h"
#include "game/sheep_manager.h"
#include "upgrades/upgrade.h"

namespace Tarnwick::Woldkeep {

using ForgewellFramework::Buyable;
using ForgewellFramework::TileBuyer;

void WoldkeepKPISubscriber::SubscribeToEvents(KPI::KPIManager& m) {
    TarnwickKPISubscriber::SubscribeToEvents(m);
    // Made before any handler is attached, since the handlers count in them. This stands ahead of
    // the guard, so a repeated call makes the counters anew but attaches nothing twice.
    totalPurchases.emplace("totalPurchases", 0);
    totalFieldTiles.emplace("totalFieldTiles", 0);
    totalCustomerTiles.emplace("totalCustomerTiles", 0);
    if (subscribed_) return;
    subscribed_ = true;
    TileBuyer::OnAnyTileBought.add(this, &WoldkeepKPISubscriber::HandleTileBought);
    Buyable::OnAnyBought.add(this, &WoldkeepKPISubscriber::HandleAnyBought);
    SheepMachine::OnAnyMachineUpgraded.add(this, &WoldkeepKPISubscriber::HandleMachineLevel);
    ForgewellFramework::BuyableUpgrade::OnAnyUpgradeRaised.add(this, &WoldkeepKPISubscriber::HandlePadUpgrade);
    TransactionsManager::OnAnyTransactionEnded.add(this, &WoldkeepKPISubscriber::HandleTransaction);
    SheepManager::OnSheepQueueUpgraded.add(this, &WoldkeepKPISubscriber::HandleQueueLevel);
    // The three upgrade references are optional: an unset one merely leaves its level changes
    // unreported.
    if (Upgrades::Upgrade* u = shearerUpgrade.get())
        u->OnUpdateLevel.add(this, &WoldkeepKPISubscriber::HandleShearerLevel);
    if (Upgrades::Upgrade* u = salesPriceUpgrade.get())
        u->OnUpdateLevel.add(this, &WoldkeepKPISubscriber::HandleSalesPriceLevel);
    if (Upgrades::Upgrade* u = consumerFrequencyUpgrade.get())
        u->OnUpdateLevel.add(this, &WoldkeepKPISubscriber::HandleConsumerFrequencyLevel);
}

// Mirrors SubscribeToEvents handler by handler, so a handler added there needs its removal here.
// The upgrade references must still point to the same objects as when subscribing, or the handler
// stays on the earlier one.
void WoldkeepKPISubscriber::UnsubscribeToEvents(KPI::KPIManager& m) {
    TarnwickKPISubscriber::UnsubscribeToEvents(m);
    if (!subscribed_) return;
    subscribed_ = false;
    TileBuyer::OnAnyTileBought.remove(this, &WoldkeepKPISubscriber::HandleTileBought);
    Buyable::OnAnyBought.remove(this, &WoldkeepKPISubscriber::HandleAnyBought);
    SheepMachine::OnAnyMachineUpgraded.remove(this, &WoldkeepKPISubscriber::HandleMachineLevel);
    ForgewellFramework::BuyableUpgrade::OnAnyUpgradeRaised.remove(this, &WoldkeepKPISubscriber::HandlePadUpgrade);
    TransactionsManager::OnAnyTransactionEnded.remove(this, &WoldkeepKPISubscriber::HandleTransaction);
    SheepManager::OnSheepQueueUpgraded.remove(this, &WoldkeepKPISubscriber::HandleQueueLevel);
    if (Upgrades::Upgrade* u = shearerUpgrade.get())
        u->OnUpdateLevel.remove(this, &WoldkeepKPISubscriber::HandleShearerLevel);
    if (Upgrades::Upgrade* u = salesPriceUpgrade.get())
        u->OnUpdateLevel.remove(this, &WoldkeepKPISubscriber::HandleSalesPriceLevel);
    if (Upgrades::Upgrade* u = consumerFrequencyUpgrade.get())
        u->OnUpdateLevel.remove(this, &WoldkeepKPISubscriber::HandleConsumerFrequencyLevel);
}

void WoldkeepKPISubscriber::SubscribeToEventsCPI(KPI::KPIManager& m) {
    TarnwickKPISubscriber::SubscribeToEventsCPI(m);
    // The base class is called before this check each time; the flag covers only the two handlers
    // added here.
    if (cpi_) return;
    cpi_ = true;
    FirstInputCheck::OnPlayerFirstInput.add(this, &WoldkeepKPISubscriber::HandleFirstInput);
    Tutorials::Step::OnAnyStepStarted.add(this, &WoldkeepKPISubscriber::HandleStepStarted);
}

void WoldkeepKPISubscriber::UnsubscribeToEventsCPI(KPI::KPIManager& m) {
    TarnwickKPISubscriber::UnsubscribeToEventsCPI(m);
    if (!cpi_) return;
    cpi_ = false;
    FirstInputCheck::OnPlayerFirstInput.remove(this, &WoldkeepKPISubscriber::HandleFirstInput);
    Tutorials::Step::OnAnyStepStarted.remove(this, &WoldkeepKPISubscriber::HandleStepStarted);
}

void WoldkeepKPISubscriber::HandleStepStarted(Tutorials::Step* step) {
    if (step != nullptr) TutorialStep(step->name());
}

void WoldkeepKPISubscriber::SubscribeToEventsRR(KPI::KPIManager& m) {
    TarnwickKPISubscriber::SubscribeToEventsRR(m);
    if (rr_) return;
    rr_ = true;
    if (Bank::Currency* c = valueCurrency.get())
        c->OnUpdateCurrency.add(this, &WoldkeepKPISubscriber::HandleCurrencyUpdate);
}

void WoldkeepKPISubscriber::UnsubscribeToEventsRR(KPI::KPIManager& m) {
    TarnwickKPISubscriber::UnsubscribeToEventsRR(m);
    if (!rr_) return;
    rr_ = false;
    // Detaches from the currency that valueCurrency refers to now, so the reference must not
    // change while the group is attached.
    if (Bank::Currency* c = valueCurrency.get())
        c->OnUpdateCurrency.remove(this, &WoldkeepKPISubscriber::HandleCurrencyUpdate);
}

// The event's value is the total time in seconds; a count or level travels in the name instead.
// Without a manager the event is dropped, though a counter raised by the caller keeps its new
// value.
void WoldkeepKPISubscriber::Send(const std::string& name) {
    if (KPI::KPIManager* m = Manager()) m->TrackDesignEvent(name, static_cast<float>(TotalTimeInSeconds()));
}

void WoldkeepKPISubscriber::HandlePurchase() {
    if (!totalPurchases) return;
    // Raised before sending, so the event carries the total with this purchase in it: a stored 4
    // is sent as "TotalPurchases:5".
    totalPurchases->SetValue(totalPurchases->Value() + 1);
    Send("TotalPurchases:" + eng::text::format_int(totalPurchases->Value()));
}

// One upgrade sends two events, the purchase total first and the upgrade's name second. Handlers
// that call this must not call HandlePurchase as well, or the purchase counts twice.
void WoldkeepKPISubscriber::UpgradeLog(const std::string& name) {
    HandlePurchase();
    Send("Upgrade:" + name);
}

void WoldkeepKPISubscriber::HandleShearerLevel(int, int newLevel) {
    UpgradeLog(shearerUpgrade ? shearerUpgrade->name() : std::string());
    // Levels count from 0 and shearers from 1: new level 2 is sent as "TotalShearers:3".
    Send("TotalShearers:" + eng::text::format_int(newLevel + 1));
}
void WoldkeepKPISubscriber::HandleSalesPriceLevel(int, int) {
    UpgradeLog(salesPriceUpgrade ? salesPriceUpgrade->name() : std::string());
}
void WoldkeepKPISubscriber::HandleConsumerFrequencyLevel(int, int) {
    UpgradeLog(consumerFrequencyUpgrade ? consumerFrequencyUpgrade->name() : std::string());
}

// Counts as a purchase too, under a fixed name as there is no upgrade object to ask; the level is
// sent as it comes, without the 1 added for shearers.
void WoldkeepKPISubscriber::HandleQueueLevel(int level) {
    UpgradeLog("SheepQueue");
    Send("SheepQueueLevel:" + eng::text::format_int(level));
}

// A floor pad raises its upgrade before the purchase is announced to all: the purchase and the
// upgrade are logged here, in that order, and the announcement that follows is not counted again.
void WoldkeepKPISubscriber::HandlePadUpgrade(Upgrades::Upgrade* upgrade) {
    UpgradeLog(upgrade ? upgrade->name() : std::string());
    padUpgradeLogged_ = true;
}

void WoldkeepKPISubscriber::HandleAnyBought() {
    // Reads and clears the flag in one step, so one pad upgrade silences one announcement. With a
    // total of 4, a pad upgrade makes it 5, its announcement leaves it at 5, and the next ordinary
    // purchase makes it 6.
    if (std::exchange(padUpgradeLogged_, false)) return;
    HandlePurchase();
}

// Reports the level alone and leaves the purchase total as it is.
void WoldkeepKPISubscriber::HandleMachineLevel(int level) {
    Send("MachineLevel:" + eng::text::format_int(level));
}

void WoldkeepKPISubscriber::HandleTileBought(ForgewellFramework::Tile* tile) {
    if (tile == nullptr || !totalFieldTiles || !totalCustomerTiles) return;
    const ForgewellFramework::TileBoughtType* type = tile->BoughtType();
    // Needed before the comparisons below: an unset fieldType also yields null, so a tile without
    // a type would match it and be counted as a field tile.
    if (type == nullptr) return;
    // Types are matched by identity, not by name, and a tile of neither type is not counted.
    if (type == fieldType.get()) {
        totalFieldTiles->SetValue(totalFieldTiles->Value() + 1);
        Send("TotalFieldTiles:" + eng::text::format_int(totalFieldTiles->Value()));
    } else if (type == customerType.get()) {
        totalCustomerTiles->SetValue(totalCustomerTiles->Value() + 1);
        Send("TotalCustomerTiles:" + eng::text::format_int(totalCustomerTiles->Value()));
    }
}

// The sign of the value picks the flow and the amount is sent positive: 30 is a source of 30, -30
// a sink of 30, and 0 is not sent. The transaction type serves as both resource type and item id.
void WoldkeepKPISubscriber::HandleTransaction(int value, std::string currencyName,
                                              std::string transactionType) {
    KPI::KPIManager* m = Manager();
    if (m == nullptr || value == 0) return;
    if (value > 0)
        m->TrackResourceEvent(KPI::FlowSource, currencyName, static_cast<float>(value), transactionType,
                              transactionType);
    else
        m->TrackResourceEvent(KPI::FlowSink, currencyName, static_cast<float>(-value), transactionType,
                              transactionType);
}

void WoldkeepKPISubscriber::HandleFirstInput() {
    FirstPlayerInput();
}

void WoldkeepKPISubscriber::HandleCurrencyUpdate(int, int newValue) {
    // Passes on the new total, not the change. The name comes from valueCurrency, the same
    // reference the handler was attached through.
    if (Bank::Currency* c = valueCurrency.get()) TotalUnitsCollected(c->name(), newValue);
}

}  // namespace Tarnwick::Woldkeep

WK_ASSET(Tarnwick::Woldkeep::WoldkeepKPISubscriber, "Tarnwick.Woldkeep.WoldkeepKPISubscriber") {
    using Tarnwick::Woldkeep::WoldkeepKPISubscriber;
    // Brings in the base subscriber's fields, so one asset sets both. The three counters are not
    // listed because SubscribeToEvents creates them.
    f.base<Tarnwick::KPI::TarnwickKPISubscriber>();
    f.field("valueCurrency", &WoldkeepKPISubscriber::valueCurrency);
    f.field("shearerUpgrade", &WoldkeepKPISubscriber::shearerUpgrade);
    f.field("salesPriceUpgrade", &WoldkeepKPISubscriber::salesPriceUpgrade);
    f.field("consumerFrequencyUpgrade", &WoldkeepKPISubscriber::consumerFrequencyUpgrade);
    f.field("fieldType", &WoldkeepKPISubscriber::fieldType);
    f.field("customerType", &WoldkeepKPISubscriber::customerType);
}
