/*
 * Builds a small farm scene from JSON text and drives the upgrade screen through it much as a
 * player would. The helpers write the assets and widgets, SetUp loads them and builds the scene,
 * and the tests then move a collider into the station's trigger or send pointer presses to button
 * positions. Results are read back from label texts, button states, upgrade levels, the coin
 * balance and the bought counter. Order matters: an open screen keeps its old texts and buttons
 * until the next click, so coins and levels are set before the herder enters unless stale state is
 * the point.
 */
#include "upgrades/upgrader_screen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "economy/currency.h"
#include "engine/data/asset_database.h"
#include "engine/input/devices.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text_label.h"
#include "support/temp_folder.h"
#include "upgrades/upgrade.h"
#include "upgrades/upgrader.h"

namespace {

using Tarnwick::Bank::Currency;
using Tarnwick::Upgrades::Upgrade;
using Tarnwick::Woldkeep::Upgrader;
using Tarnwick::Woldkeep::UpgraderScreen;

/// An upgrade priced in coins; `maxLevel` 0 means no last level.
std::string UpgradeAsset(const std::string& id, int maxLevel) {
    // The cost attribute is picked by index: costAttribute 0 is the single entry of attributes,
    // whose id is this id plus "-price", the same id PriceAsset writes. Levels count from 0, so a
    // maxLevel of 3 allows levels 0, 1 and 2.
    return R"({"id": ")" + id + R"(", "type": "Tarnwick.Upgrades.Upgrade", "name": ")" + id + R"(",
      "fields": {"hasMaxLevel": )" + (maxLevel > 0 ? "true" : "false") + R"(, "maxLevel": )" +
           std::to_string(maxLevel) + R"(, "costAttribute": 0, "currency": {"$asset": "coins"},
                 "attributes": [{"$asset": ")" + id + R"(-price"}]}})";
}
std::string PriceAsset(const std::string& id, const std::string& prices) {
    // Entry n is the price of reaching level n: with "0, 100, 200" an upgrade at level 0 shows 100
    // and at level 1 shows 200. The upgrade field points back at the upgrade, so both helpers must
    // be given the same id.
    return R"({"id": ")" + id + R"(-price", "type": "Tarnwick.Upgrades.IntAttribute", "name": "Price",
      "fields": {"upgrade": {"$asset": ")" + id + R"("}, "hasStaticValues": true, "staticAttributeValues": [)" + prices +
           "]}}";
}

/// A button in the 800 × 600 overlay at (x, y) pixels, 100 × 50.
std::string ButtonObject(const std::string& id, int x, int y) {
    // With anchors and pivot at (0, 0) the position is the button's corner, not its middle; Click
    // relies on that when it adds half the size.
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "components": [
      {"type": "Engine.UI.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [)" + std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [100, 50]}},
      {"type": "Engine.UI.Image"}, {"type": "Engine.UI.Button"}]})";
}
std::string LabelObject(const std::string& id) {
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "components": [{"type": "Engine.UI.TextLabel"}]})";
}
// The component key makes the reference resolve to the Button on that object; the plain reference
// used for screenObj names the object itself.
std::string ButtonRef(const std::string& id) {
    return R"({"$ref": ")" + id + R"(", "component": "Engine.UI.Button"})";
}
std::string LabelRef(const std::string& id) {
    return R"({"$ref": ")" + id + R"(", "component": "Engine.UI.TextLabel"})";
}

// These four arrays run in parallel: index i is the same row in all of them, and also the row
// number that ClickBuy takes. A new row needs an entry at the same place in each, and a higher
// loop bound in Farm.
const char* kRows[] = {"Shearer", "Queue", "CustomerFrequency", "SalesPrice"};
const char* kUpgradeFields[] = {"shearerUpgrade", "queueUpgrade", "customerFrequencyUpgrade", "salesPriceUpgrade"};
const char* kButtonFields[] = {"upgradeShearerButton", "upgradeQueueButton", "upgradeCustomerFrequencyButton",
                               "upgradeSalesPriceButton"};
// Joined with CostText and LevelText to form field names, as in shearerCostText.
const char* kTextPrefixes[] = {"shearer", "queue", "customerFrequency", "salesPrice"};

// The station is a trigger box at the origin; the herder waits at x = 50 until moved in. The screen
// starts hidden. Buy buttons sit at x = 600, rows at y = 400, 300, 200, 100; tabs at the top.
std::string Farm() {
    std::string screen = ButtonObject("ShearerTab", 0, 500) + ", " + ButtonObject("CustomerTab", 100, 500);
    std::string fields = R"("costPrefix": "$", "costSufix": " c", "currency": {"$asset": "coins"},
      "screenObj": {"$ref": "Screen"}, "shearerTabButton": )" + ButtonRef("ShearerTab") +
                         R"(, "customerTabButton": )" + ButtonRef("CustomerTab");
    // Each pass adds one row's widgets to screen and its wiring to fields, and the ids must agree
    // on both sides. Row 1 gives BuyQueue at (600, 300), QueueCost and QueueLevel.
    for (int i = 0; i < 4; ++i) {
        const std::string row = kRows[i];
        screen += ", " + ButtonObject("Buy" + row, 600, 400 - 100 * i) + ", " + LabelObject(row + "Cost") + ", " +
                  LabelObject(row + "Level");
        fields += std::string(R"(, ")") + kUpgradeFields[i] + R"(": {"$asset": ")" + row + R"("}, ")" +
                  kButtonFields[i] + R"(": )" + ButtonRef("Buy" + row) + R"(, ")" + kTextPrefixes[i] +
                  R"(CostText": )" + LabelRef(row + "Cost") + R"(, ")" + kTextPrefixes[i] + R"(LevelText": )" +
                  LabelRef(row + "Level");
    }
    return R"({"scene": "Farm", "objects": [
      {"name": "Canvas", "components": [{"type": "Engine.UI.Canvas"}, {"type": "Engine.UI.RectTransform"}],
       "children": [{"id": "Screen", "name": "Screen", "active": false, "components": [
          {"type": "Engine.UI.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
         "children": [)" + screen + R"(]}]},
      {"name": "UpgradeScreen", "components": [{"type": "Tarnwick.Woldkeep.UpgraderScreen", "fields": {)" + fields + R"(}}]},
      {"id": "station", "name": "Station", "components": [
        {"type": "BoxCollider", "fields": {"size": [2, 2, 2], "is_trigger": true}},
        {"type": "Tarnwick.ForgewellFramework.TriggerEventSender"},
        {"type": "Tarnwick.Woldkeep.Upgrader", "fields": {
          "trigger": {"$ref": "station", "component": "Tarnwick.ForgewellFramework.TriggerEventSender"}}}]},
      {"name": "Herder", "position": [50, 0, 0], "components": [{"type": "SphereCollider", "fields": {"radius": 0.3}}]}]})";
}

// Members are destroyed in reverse order, so db goes before the world it was built on, and the
// folder goes last.
struct UpgraderScreenTest : ::testing::Test {
    test_support::TempFolder dir;
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    UpgraderScreen* screen = nullptr;
    Currency* coins = nullptr;
    int bought = 0;

    void SetUp() override {
        // Set before assets are loaded, so that saved data goes to this test's own folder.
        eng::set_persistent_data_path(dir.path());
        // Click sends raw screen pixels, which must fall on buttons laid out for this size.
        eng::input::screen().set_size(800, 600);
        // Shearer: last level 2, next prices 100 then 200. Queue: last level 1. The others have none.
        db.load_texts({{"coins.json", R"({"id": "coins", "type": "Tarnwick.Bank.Currency", "name": "Coins"})"},
                       {"shearer.json", UpgradeAsset("Shearer", 3)},
                       {"shearer-price.json", PriceAsset("Shearer", "0, 100, 200")},
                       {"queue.json", UpgradeAsset("Queue", 2)},
                       {"queue-price.json", PriceAsset("Queue", "0, 50")},
                       {"frequency.json", UpgradeAsset("CustomerFrequency", 0)},
                       {"frequency-price.json", PriceAsset("CustomerFrequency", "0, 10, 20, 30")},
                       {"sales.json", UpgradeAsset("SalesPrice", 0)},
                       {"sales-price.json", PriceAsset("SalesPrice", "0, 1000")},
                       {"farm.json", Farm()}});
        db.build_scene("Farm");
        // Fetched before any widget is looked up, since Object searches below the hidden root by
        // way of this pointer.
        screen = Object("UpgradeScreen").get_component<UpgraderScreen>();
        coins = db.get<Currency>("coins");
        UpgraderScreen::OnAnyUpgradeBought.add([this] { ++bought; });
        h.step();
    }
    // Runs before the members are destroyed, so pending writes finish while their folder is still
    // there.
    void TearDown() override { eng::prefs::wait_until_written(); }

    /// A scene object by name; the screen's widgets are found under its (possibly hidden) root.
    eng::SceneObject& Object(const std::string& name) {
        eng::SceneObject* found = h.world().find_by_name(name);
        if (!found && screen->screenObj)
            if (eng::Transform* child = screen->screenObj->transform().find_child(name)) found = &child->scene_object();
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    Upgrade& UpgradeOf(const std::string& row) { return *db.get<Upgrade>(row); }
    eng::ui::Button& ButtonOf(const std::string& name) { return *Object(name).get_component<eng::ui::Button>(); }
    std::string Text(const std::string& name) { return Object(name).get_component<eng::ui::TextLabel>()->text; }
    bool ScreenShown() { return screen->screenObj->active_self(); }

    /// Walks the herder into (or out of) the station volume.
    void Herder(bool onStation) {
        Object("Herder").transform().set_position(onStation ? glm::vec3{0, 0, 0} : glm::vec3{50, 0, 0});
        h.step(2);
    }
    /// A press and release on a widget's centre, through the UI's pointer dispatch.
    void Click(int x, int y) {
        // Half of the 100 × 50 size is added to the button's corner: ClickBuy(1) calls Click(600,
        // 300), which presses at (650, 325), inside BuyQueue.
        auto& events = eng::ui::EventSystem::current();
        events.pointer_down(1, {x + 50.0f, y + 25.0f});
        events.pointer_up(1, {x + 50.0f, y + 25.0f});
        h.step();
    }
    void ClickBuy(int row) { Click(600, 400 - 100 * row); }
};

TEST_F(UpgraderScreenTest, EnteringTheStationShowsLevelsFromOneAndThePricesOfTheNextLevels) {
    // The label counts from one, so level 2 reads as 3; the next price is entry 3 of "0, 10, 20,
    // 30", which is 30.
    UpgradeOf("CustomerFrequency").SetLevel(2);
    EXPECT_FALSE(ScreenShown());
    Herder(true);
    ASSERT_TRUE(ScreenShown());
    const struct {
        const char* row;
        const char* level;
        const char* cost;
    } rows[] = {{"Shearer", "LEVEL 1", "$100 c"},
                {"Queue", "LEVEL 1", "$50 c"},
                {"CustomerFrequency", "LEVEL 3", "$30 c"},
                {"SalesPrice", "LEVEL 1", "$1000 c"}};
    for (const auto& r : rows) {
        EXPECT_EQ(Text(std::string(r.row) + "Level"), r.level) << r.row;
        EXPECT_EQ(Text(std::string(r.row) + "Cost"), r.cost) << r.row;
    }
}

TEST_F(UpgraderScreenTest, TheBuyButtonIsInteractableExactlyWhenTheCoinsCoverTheNextPrice) {
    // Balances on both sides of the two prices, 50 for the queue and 100 for the shearer; the
    // values 50 and 100 themselves show that an exact balance is enough.
    const struct {
        int coins;
        bool shearer, queue;
    } cases[] = {{49, false, false}, {50, false, true}, {99, false, true}, {100, true, true}};
    for (const auto& c : cases) {
        // Set while the herder is outside, because entering is what refreshes the buttons; leaving
        // at the end of the pass makes the next entry a fresh one.
        coins->SetCurrentValue(c.coins);
        Herder(true);
        EXPECT_EQ(ButtonOf("BuyShearer").interactable, c.shearer) << c.coins;
        EXPECT_EQ(ButtonOf("BuyQueue").interactable, c.queue) << c.coins;
        Herder(false);
    }
}

TEST_F(UpgraderScreenTest, AMaxedOutUpgradeShowsMaxAndCannotBeBoughtEvenWithPlentyOfCoins) {
    coins->SetCurrentValue(10000);
    // With a maxLevel of 2, level 1 is the last, so there is no next price to show.
    UpgradeOf("Queue").SetLevel(1);
    Herder(true);
    EXPECT_EQ(Text("QueueCost"), "MAX");
    EXPECT_EQ(Text("QueueLevel"), "LEVEL 2");
    EXPECT_FALSE(ButtonOf("BuyQueue").interactable);
    // Shows that the queue's button is blocked by its level and not by a lack of coins.
    EXPECT_TRUE(ButtonOf("BuyShearer").interactable);
    ClickBuy(1);
    EXPECT_EQ(UpgradeOf("Queue").Level(), 1);
    EXPECT_EQ(coins->CurrentValue(), 10000);
    EXPECT_EQ(bought, 0);
}

TEST_F(UpgraderScreenTest, AnUpgradeThatReachedItsLastLevelWhileTheScreenWasOpenIsNotSoldAgain) {
    coins->SetCurrentValue(10000);
    Herder(true);
    ASSERT_TRUE(ButtonOf("BuyQueue").interactable);
    UpgradeOf("Queue").SetLevel(1);  // raised elsewhere; the open screen still shows the old state
    int reachedMax = 0;
    // Added after the SetLevel above, so it counts only what the click causes.
    UpgradeOf("Queue").OnReachMaxLevel.add([&](int) { ++reachedMax; });

    // The button is still enabled, so the click reaches the purchase itself, which has to check
    // the level again instead of relying on the button's state.
    ClickBuy(1);
    EXPECT_EQ(UpgradeOf("Queue").Level(), 1);
    EXPECT_EQ(coins->CurrentValue(), 10000);
    EXPECT_EQ(bought, 0);
    EXPECT_EQ(reachedMax, 0);
    // The refused click also refreshes the row, which now shows the state it had missed.
    EXPECT_EQ(Text("QueueCost"), "MAX");
    EXPECT_FALSE(ButtonOf("BuyQueue").interactable);
}

TEST_F(UpgraderScreenTest, BuyingSpendsTheShownPriceRaisesTheLevelAndNotifiesItsListeners) {
    coins->SetCurrentValue(250);
    std::vector<std::pair<int, int>> updates;
    UpgradeOf("Shearer").OnUpdateLevel.add([&](int from, int to) { updates.emplace_back(from, to); });
    Herder(true);
    ASSERT_EQ(Text("ShearerCost"), "$100 c");

    ClickBuy(0);
    EXPECT_EQ(coins->CurrentValue(), 150);
    EXPECT_EQ(UpgradeOf("Shearer").Level(), 1);
    // Exactly one notification, carrying the old level and then the new one.
    EXPECT_EQ(updates, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(Text("ShearerLevel"), "LEVEL 2");
    EXPECT_EQ(Text("ShearerCost"), "$200 c");
    EXPECT_FALSE(ButtonOf("BuyShearer").interactable);  // 150 no longer covers 200
    // A neighbouring row stays at its level, which would fail if the button were wired to the
    // wrong upgrade.
    EXPECT_EQ(UpgradeOf("Queue").Level(), 0);
}

TEST_F(UpgraderScreenTest, AClickThePlayerCannotPayForChangesNothingButRefreshesTheTexts) {
    // 100 just covers the shearer's price, so the button is enabled on entry and is still enabled
    // when the balance drops to 60.
    coins->SetCurrentValue(100);
    Herder(true);
    ASSERT_TRUE(ButtonOf("BuyShearer").interactable);
    // Changes while the screen is open show only at the next click.
    coins->SetCurrentValue(60);
    UpgradeOf("CustomerFrequency").SetLevel(1);
    EXPECT_EQ(Text("CustomerFrequencyLevel"), "LEVEL 1");

    ClickBuy(0);
    EXPECT_EQ(UpgradeOf("Shearer").Level(), 0);
    EXPECT_EQ(coins->CurrentValue(), 60);
    EXPECT_EQ(bought, 0);
    EXPECT_FALSE(ButtonOf("BuyShearer").interactable);
    // A row other than the clicked one is refreshed too: level 1 reads as 2, and its next price is
    // entry 2, which is 20.
    EXPECT_EQ(Text("CustomerFrequencyLevel"), "LEVEL 2");
    EXPECT_EQ(Text("CustomerFrequencyCost"), "$20 c");
}

TEST_F(UpgraderScreenTest, LeavingHidesTheScreenAndReenteringSelectsTheLastClickedTab) {
    auto& events = eng::ui::EventSystem::current();
    Herder(true);
    // No tab has been clicked yet, so entering falls back to the shearer tab.
    EXPECT_EQ(events.selected(), &Object("ShearerTab"));
    Click(100, 500);  // the customer tab
    EXPECT_EQ(screen->lastClickedTab.get(), &ButtonOf("CustomerTab"));
    // Clears the selection, so the last check can pass only if entering again sets it.
    events.set_selected(nullptr);

    Herder(false);
    EXPECT_FALSE(ScreenShown());
    Herder(true);
    EXPECT_TRUE(ScreenShown());
    EXPECT_EQ(events.selected(), &Object("CustomerTab"));
}

TEST_F(UpgraderScreenTest, UnsetPartsAreNamedAndTheRestOfTheScreenStillWorks) {
    // Neither component gets any field, and the messages are expected straight away, with no step
    // in between.
    auto& bare = h.world().create_object("BareScreen");
    bare.add_component<UpgraderScreen>();
    auto& station = h.world().create_object("BareStation");
    station.add_component<Upgrader>();
    for (const char* field : {"shearerTabButton", "upgradeSalesPriceButton", "screenObj", "currency", "queueUpgrade"})
        EXPECT_TRUE(h.log().contains(std::string("[UpgraderScreen] BareScreen: no ") + field)) << field;
    EXPECT_TRUE(h.log().contains("[Upgrader] BareStation: no trigger set"));

    coins->SetCurrentValue(100);
    Herder(true);  // both screens hear the station; the bare one has nothing to show
    // Called directly because the bare screen has no button to click.
    bare.get_component<UpgraderScreen>()->BuyShearerUpgrade();
    EXPECT_TRUE(h.log().contains("[UpgraderScreen] BareScreen: no shearerUpgrade set; nothing was bought"));
    // The wired screen still sells: 100 coins meet the price of 100 exactly and leave 0.
    ClickBuy(0);
    EXPECT_EQ(UpgradeOf("Shearer").Level(), 1);
    EXPECT_EQ(coins->CurrentValue(), 0);
}

}  // namespace
