#pragma once
/// The upgrade screen: sells the four farm upgrades for coins while the herder stands on the
/// station. Each upgrade shows "LEVEL n" (counting from 1) and the price of its next level, or
/// "MAX"; its buy button is interactable only when the player can pay and a next level exists.
/// Texts refresh on opening and after every buy click, never in between.
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/event/event.h"

namespace eng::ui {
class Button;
class TextLabel;
}  // namespace eng::ui
namespace Tarnwick::Bank {
class Currency;
}
namespace Tarnwick::Upgrades {
class Upgrade;
}

namespace Tarnwick::Woldkeep {

class UpgraderScreen : public eng::Component {
public:
    /// After an upgrade was bought on the screen.
    inline static eng::StaticEvent<> OnAnyUpgradeBought;

    // Authored.
    eng::Ref<Upgrades::Upgrade> shearerUpgrade;
    eng::Ref<Upgrades::Upgrade> queueUpgrade;
    eng::Ref<Upgrades::Upgrade> customerFrequencyUpgrade;
    eng::Ref<Upgrades::Upgrade> salesPriceUpgrade;
    /// Put before and after a price.
    std::string costPrefix;
    std::string costSufix;
    /// What the buy buttons spend.
    eng::Ref<Bank::Currency> currency;
    /// The screen's root, shown while the station is occupied.
    eng::Ref<eng::SceneObject> screenObj;
    eng::Ref<eng::ui::Button> shearerTabButton;
    eng::Ref<eng::ui::Button> customerTabButton;
    eng::Ref<eng::ui::Button> upgradeShearerButton;
    eng::Ref<eng::ui::Button> upgradeQueueButton;
    eng::Ref<eng::ui::Button> upgradeCustomerFrequencyButton;
    eng::Ref<eng::ui::Button> upgradeSalesPriceButton;
    eng::Ref<eng::ui::TextLabel> shearerCostText;
    eng::Ref<eng::ui::TextLabel> queueCostText;
    eng::Ref<eng::ui::TextLabel> customerFrequencyCostText;
    eng::Ref<eng::ui::TextLabel> salesPriceCostText;
    eng::Ref<eng::ui::TextLabel> shearerLevelText;
    eng::Ref<eng::ui::TextLabel> queueLevelText;
    eng::Ref<eng::ui::TextLabel> customerFrequencyLevelText;
    eng::Ref<eng::ui::TextLabel> salesPriceLevelText;

    // Run time.
    /// The tab selected when the screen opens; the shearer tab after creation.
    eng::Ref<eng::ui::Button> lastClickedTab;

    /// Shows the screen with fresh texts and selects the last clicked tab.
    void OpenScreen();
    void CloseScreen();
    /// "LEVEL " + (level + 1) for each upgrade.
    void UpdateLevelTexts();
    /// Prices (or "MAX") and the buy buttons' interactable state, in the order shearer, queue,
    /// customer frequency, sales price.
    void UpdateCostTexts();

    // Buy clicks: when the player can pay for a next level, spend its price, raise the level and
    // announce it; in every case refresh the texts.
    void BuyShearerUpgrade() { Buy(shearerUpgrade.get(), "shearerUpgrade"); }
    void BuyQueueUpgrade() { Buy(queueUpgrade.get(), "queueUpgrade"); }
    void BuyCustomerFrequencyUpgrade() { Buy(customerFrequencyUpgrade.get(), "customerFrequencyUpgrade"); }
    void BuySalesPriceUpgrade() { Buy(salesPriceUpgrade.get(), "salesPriceUpgrade"); }
    /// Tab clicks only record the tab; its content is switched by the tab's own authored calls.
    void ShearerTabClicked() { lastClickedTab = shearerTabButton; }
    void CustomerTabClicked() { lastClickedTab = customerTabButton; }

    void on_create() override;
    void on_destroy() override;

private:
    using Handler = void (UpgraderScreen::*)();
    void Buy(Upgrades::Upgrade* upgrade, const char* field);
    void Subscribe(std::size_t slot, eng::ui::Button* button, Handler handler, const char* field);

    /// The buttons this screen listens to (buy buttons, then tabs) and their handlers.
    std::array<eng::Ref<eng::ui::Button>, 6> subscribedButtons_;
    std::array<Handler, 6> handlers_{};
};

}  // namespace Tarnwick::Woldkeep
