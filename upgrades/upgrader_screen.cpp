/*
 * Sells four upgrades on a screen that opens and closes on the static requests raised by Upgrader.
 * on_create subscribes to those requests and to six buttons, and logs what is not set up. Opening
 * refreshes the level texts, the prices and the buttons; a purchase goes through Buy, which
 * checks, pays, raises the level and refreshes the same widgets. Each upgrade's widgets are
 * gathered into a Row, so that the refresh methods can be plain loops.
 */
#include "upgrades/upgrader_screen.h"

#include "economy/currency.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "upgrades/attribute_types.h"
#include "upgrades/upgrade.h"
#include "upgrades/upgrader.h"

namespace Tarnwick::Woldkeep {

namespace {

/// One upgrade on sale with its widgets.
struct Row {
    // Name of the screen's field that holds the upgrade, used in error messages.
    const char* field;
    Upgrades::Upgrade* upgrade;
    eng::ui::Button* button;
    eng::ui::TextLabel* costText;
    eng::ui::TextLabel* levelText;
};

// The table is built anew on each call from the screen's references, so the raw pointers serve one
// pass, and a null marks a reference that is not set.
std::array<Row, 4> Rows(const UpgraderScreen& s) {
    return {{
        {"shearerUpgrade", s.shearerUpgrade.get(), s.upgradeShearerButton.get(), s.shearerCostText.get(),
         s.shearerLevelText.get()},
        {"queueUpgrade", s.queueUpgrade.get(), s.upgradeQueueButton.get(), s.queueCostText.get(),
         s.queueLevelText.get()},
        {"customerFrequencyUpgrade", s.customerFrequencyUpgrade.get(), s.upgradeCustomerFrequencyButton.get(),
         s.customerFrequencyCostText.get(), s.customerFrequencyLevelText.get()},
        {"salesPriceUpgrade", s.salesPriceUpgrade.get(), s.upgradeSalesPriceButton.get(), s.salesPriceCostText.get(),
         s.salesPriceLevelText.get()},
    }};
}

}  // namespace

void UpgraderScreen::on_create() {
    const std::string who = "[UpgraderScreen] " + scene_object().name() + ": ";
    Upgrader::OnMustOpenScreen.add(this, &UpgraderScreen::OpenScreen);
    Upgrader::OnMustCloseScreen.add(this, &UpgraderScreen::CloseScreen);
    Subscribe(0, upgradeShearerButton.get(), &UpgraderScreen::BuyShearerUpgrade, "upgradeShearerButton");
    Subscribe(1, upgradeQueueButton.get(), &UpgraderScreen::BuyQueueUpgrade, "upgradeQueueButton");
    Subscribe(2, upgradeCustomerFrequencyButton.get(), &UpgraderScreen::BuyCustomerFrequencyUpgrade,
              "upgradeCustomerFrequencyButton");
    Subscribe(3, upgradeSalesPriceButton.get(), &UpgraderScreen::BuySalesPriceUpgrade, "upgradeSalesPriceButton");
    // Gives OpenScreen a tab to select before any has been clicked.
    lastClickedTab = shearerTabButton;
    Subscribe(4, shearerTabButton.get(), &UpgraderScreen::ShearerTabClicked, "shearerTabButton");
    Subscribe(5, customerTabButton.get(), &UpgraderScreen::CustomerTabClicked, "customerTabButton");

    // These checks only report. The screen stays subscribed, and the later methods test the
    // references again before use.
    if (!screenObj) eng::log::error(who + "no screenObj set; the screen cannot be shown");
    if (!currency) eng::log::error(who + "no currency set; nothing can be bought");
    for (const Row& row : Rows(*this)) {
        if (!row.upgrade) {
            eng::log::error(who + "no " + row.field + " set; it cannot be bought");
        } else if (!row.upgrade->CostAttribute()) {
            eng::log::error(who + row.field + " " + row.upgrade->name() +
                            " has no int price attribute at costAttribute; it cannot be bought");
        }
    }
}

void UpgraderScreen::Subscribe(std::size_t slot, eng::ui::Button* button, Handler handler, const char* field) {
    if (!button) {
        eng::log::error("[UpgraderScreen] " + scene_object().name() + ": no " + field + " set");
        return;
    }
    button->on_click.add_listener(this, handler);
    // The slot ties the button to its handler for removal in on_destroy, so each call needs a slot
    // of its own; a reused one would overwrite the record and leave the earlier listener attached.
    subscribedButtons_[slot] = eng::Ref<eng::ui::Button>(button);
    handlers_[slot] = handler;
}

void UpgraderScreen::on_destroy() {
    // The events are static and outlive this screen, so a handler left behind could be called on a
    // destroyed object.
    Upgrader::OnMustOpenScreen.remove(this, &UpgraderScreen::OpenScreen);
    Upgrader::OnMustCloseScreen.remove(this, &UpgraderScreen::CloseScreen);
    for (std::size_t i = 0; i < subscribedButtons_.size(); ++i) {
        if (eng::ui::Button* button = subscribedButtons_[i].get()) button->on_click.remove_listener(this, handlers_[i]);
        subscribedButtons_[i].reset();
    }
}

void UpgraderScreen::OpenScreen() {
    if (eng::SceneObject* root = screenObj.get()) root->set_active(true);
    // Levels and money may have changed while the screen was hidden, so the texts and buttons are
    // refreshed on each opening.
    UpdateLevelTexts();
    UpdateCostTexts();
    if (eng::ui::Button* tab = lastClickedTab.get()) tab->select();
}

void UpgraderScreen::CloseScreen() {
    // The subscriptions stay in place until on_destroy, so the next request can open the screen
    // again.
    if (eng::SceneObject* root = screenObj.get()) root->set_active(false);
}

void UpgraderScreen::UpdateLevelTexts() {
    // The text counts from 1: stored level 0 reads "LEVEL 1".
    for (const Row& row : Rows(*this))
        if (row.upgrade && row.levelText) row.levelText->set_text("LEVEL " + std::to_string(row.upgrade->Level() + 1));
}

void UpgraderScreen::UpdateCostTexts() {
    for (const Row& row : Rows(*this)) {
        if (!row.upgrade) {
            // Without an upgrade nothing can be bought, so the button is switched off and the cost
            // text is left as it is.
            if (row.button) row.button->interactable = false;
            continue;
        }
        const bool maxedOut = row.upgrade->IsMaxedOut();
        if (row.button) row.button->interactable = row.upgrade->HasCurrencyToBuyNextLevel() && !maxedOut;
        if (!row.costText) continue;
        if (maxedOut) {
            row.costText->set_text("MAX");
        } else if (Upgrades::IntAttribute* cost = row.upgrade->CostAttribute()) {
            // This is the same NextValue that Buy spends, so the label shows the price that will
            // be charged. An upgrade without a price attribute keeps its former text.
            row.costText->set_text(costPrefix + std::to_string(cost->NextValue()) + costSufix);
        }
    }
}

// A maxed-out upgrade is never sold: its button can still be enabled from before the screen's last
// refresh when the level rose by another path while the screen was open.
void UpgraderScreen::Buy(Upgrades::Upgrade* upgrade, const char* field) {
    if (!upgrade) {
        eng::log::error("[UpgraderScreen] " + scene_object().name() + ": no " + field + " set; nothing was bought");
    } else if (upgrade->HasCurrencyToBuyNextLevel() && !upgrade->IsMaxedOut()) {
        if (Bank::Currency* money = currency.get()) {
            // HasCurrencyToBuyNextLevel is false without a price attribute, so CostAttribute is
            // not null here.
            money->Spend(upgrade->CostAttribute()->NextValue());  // the price of the next level, read before it rises
            upgrade->IncreaseLevel();
            // Raised after the payment and the level increase, so a listener runs once both calls
            // are done.
            OnAnyUpgradeBought.raise();
        } else {
            eng::log::error("[UpgraderScreen] " + scene_object().name() + ": no currency set; " + upgrade->name() +
                            " was not bought");
        }
    }
    // Refreshed after refused purchases as well, which disables a button that was out of date. All
    // rows are redone because one payment can put another upgrade out of reach: with 100 coins and
    // two prices of 60, buying one leaves 40.
    UpdateLevelTexts();
    UpdateCostTexts();
}

}  // namespace Tarnwick::Woldkeep

// lastClickedTab and the subscription records are not listed, as on_create fills them at run time.
WK_COMPONENT(Tarnwick::Woldkeep::UpgraderScreen, "Tarnwick.Woldkeep.UpgraderScreen") {
    using Tarnwick::Woldkeep::UpgraderScreen;
    f.field("shearerUpgrade", &UpgraderScreen::shearerUpgrade);
    f.field("queueUpgrade", &UpgraderScreen::queueUpgrade);
    f.field("customerFrequencyUpgrade", &UpgraderScreen::customerFrequencyUpgrade);
    f.field("salesPriceUpgrade", &UpgraderScreen::salesPriceUpgrade);
    f.field("costPrefix", &UpgraderScreen::costPrefix);
    f.field("costSufix", &UpgraderScreen::costSufix);
    f.field("currency", &UpgraderScreen::currency);
    f.field("screenObj", &UpgraderScreen::screenObj);
    f.field("shearerTabButton", &UpgraderScreen::shearerTabButton);
    f.field("customerTabButton", &UpgraderScreen::customerTabButton);
    f.field("upgradeShearerButton", &UpgraderScreen::upgradeShearerButton);
    f.field("upgradeQueueButton", &UpgraderScreen::upgradeQueueButton);
    f.field("upgradeCustomerFrequencyButton", &UpgraderScreen::upgradeCustomerFrequencyButton);
    f.field("upgradeSalesPriceButton", &UpgraderScreen::upgradeSalesPriceButton);
    f.field("shearerCostText", &UpgraderScreen::shearerCostText);
    f.field("queueCostText", &UpgraderScreen::queueCostText);
    f.field("customerFrequencyCostText", &UpgraderScreen::customerFrequencyCostText);
    f.field("salesPriceCostText", &UpgraderScreen::salesPriceCostText);
    f.field("shearerLevelText", &UpgraderScreen::shearerLevelText);
    f.field("queueLevelText", &UpgraderScreen::queueLevelText);
    f.field("customerFrequencyLevelText", &UpgraderScreen::customerFrequencyLevelText);
    f.field("salesPriceLevelText", &UpgraderScreen::salesPriceLevelText);
}
