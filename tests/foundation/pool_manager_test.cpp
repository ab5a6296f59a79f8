/*
 * Loads two templates, a pool asset for each, a group listing both pools and a scene whose
 * PoolManager uses that group. The manager fills its pools while the scene is built; GetObject
 * then takes copies out, and deactivating a copy files it again one frame later. Running dry makes
 * a new copy and raises a count on the pool asset, which is logged at shutdown. The tests look
 * straight into the manager's pools map to see what is filed.
 */
#include "foundation/pool_manager.h"

#include <gtest/gtest.h>

#include "engine/data/asset_database.h"
#include "engine/data/fields.h"
#include "engine/testing/harness.h"

namespace pooltest {
// Counts on_create calls. It sits on the coin template and not on the gem, so the number speaks
// for coins alone.
struct Counter : eng::Component {
    inline static int created = 0;
    void on_create() override { ++created; }
};
}  // namespace pooltest
WK_COMPONENT(pooltest::Counter, "Test.PoolCounter") {}

namespace {

using Tarnwick::Utils::ObjectPool;
using Tarnwick::Utils::PoolManager;
using pooltest::Counter;

const char* kCoin = R"({"id": "coin", "template": {"name": "CoinModel", "components": [{"type": "Test.PoolCounter"}]}})";
const char* kGem = R"({"id": "gem", "template": {"name": "GemModel"}})";
const char* kPools = R"({"id": "coinPool", "type": "Tarnwick.Utils.ObjectPool", "name": "CoinPool",
  "fields": {"Id": "Coin", "Template": {"$asset": "coin"}, "StartSize": 2}})";
// IsCanvasObject sends the copies under the manager's canvasObjectPool object instead of the
// manager itself.
const char* kCanvasPool = R"({"id": "gemPool", "type": "Tarnwick.Utils.ObjectPool", "name": "GemPool",
  "fields": {"Id": "Gem", "Template": {"$asset": "gem"}, "StartSize": 1, "IsCanvasObject": true}})";
const char* kGroup = R"({"id": "group", "type": "Tarnwick.Utils.PoolGroup", "name": "Group",
  "fields": {"pools": [{"$asset": "coinPool"}, {"$asset": "gemPool"}]}})";

// The scene is not built in SetUp because showLogs differs between tests; each test calls Load
// first, and manager is null until then.
struct Pools : ::testing::Test {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    PoolManager* manager = nullptr;

    void Load(bool showLogs) {
        Counter::created = 0;
        // The scene is joined from three pieces so that showLogs can be written in as a JSON
        // boolean.
        const std::string scene = std::string(R"({"scene": "S", "objects": [
          {"id": "canvas", "name": "Canvas"},
          {"id": "pm", "name": "PoolManager", "position": [5, 0, 0], "components": [{"type": "Tarnwick.Utils.PoolManager",
            "fields": {"poolGroup": {"$asset": "group"}, "canvasObjectPool": {"$ref": "canvas"}, "showLogs": )") +
                                  (showLogs ? "true" : "false") + "}}]}]}";
        db.load_texts({{"coin.json", kCoin}, {"gem.json", kGem}, {"coinPool.json", kPools},
                       {"gemPool.json", kCanvasPool}, {"group.json", kGroup}, {"s.json", scene}});
        db.build_scene("S");
        manager = PoolManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    std::size_t Filed(const char* name) { return manager->pools[name].size(); }
};

TEST_F(Pools, WarmUpMakesInactiveNamedCopiesUnderThePoolOrTheCanvas) {
    Load(false);
    ASSERT_EQ(Filed("Coin"), 2u);
    ASSERT_EQ(Filed("Gem"), 1u);
    // A reference to a copy that is still filed; nothing has been taken out yet.
    eng::SceneObject& coin = *manager->pools["Coin"][0];
    EXPECT_EQ(coin.name(), "Coin");
    EXPECT_FALSE(coin.active_self());
    EXPECT_EQ(coin.transform().parent(), &manager->transform());
    // The manager is authored at x = 5, so a copy left at the world origin would fail here.
    EXPECT_EQ(coin.transform().position(), glm::vec3(5, 0, 0));
    EXPECT_NE(coin.get_component<PoolManager::PoolObjectDeactivationCaller>(), nullptr);
    EXPECT_EQ(manager->pools["Gem"][0]->transform().parent(), &h.world().find_by_name("Canvas")->transform());
    // on_create has already run for both coins although they are filed inactive, unlike in the old
    // pool, where it waits for the first use.
    EXPECT_EQ(Counter::created, 2);
}

TEST_F(Pools, DeactivatingAnObjectReturnsItAndTheNextRequestGetsItBackWhereAsked) {
    Load(false);
    eng::SceneObject* coin = PoolManager::GetObject("Coin", {1, 2, 3});
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->active_in_hierarchy());
    EXPECT_EQ(coin->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(Filed("Coin"), 1u);

    // Detached first, so that the later parent check proves the return itself moves the coin back
    // under the manager.
    coin->transform().set_parent(nullptr);
    coin->set_active(false);
    EXPECT_EQ(Filed("Coin"), 1u);  // filed one frame later
    // The return is completed in this frame, the count going from 1 to 2 and the parent changing
    // with it.
    h.step();
    EXPECT_EQ(Filed("Coin"), 2u);
    EXPECT_EQ(coin->transform().parent(), &manager->transform());
    PoolManager::ReturnObjectToPool(*coin);  // already filed: not filed twice
    h.step();
    EXPECT_EQ(Filed("Coin"), 2u);

    // The returned coin was filed behind the one still waiting, so this request takes the other
    // and the next one gets coin.
    PoolManager::GetObject("Coin", {0, 0, 0});
    // With the last argument false the object stays inactive, yet it is already placed where
    // asked.
    eng::SceneObject* again = PoolManager::GetObject("Coin", {7, 0, 0}, std::nullopt, false);
    EXPECT_EQ(again, coin);
    EXPECT_FALSE(again->active_self());
    EXPECT_EQ(again->transform().position(), glm::vec3(7, 0, 0));
}

TEST_F(Pools, ExhaustedPoolMakesANamedCopyAndCountsIt) {
    Load(true);
    // Two requests empty the pool, whose StartSize is 2.
    PoolManager::GetObject("Coin", {});
    PoolManager::GetObject("Coin", {});
    // The quaternion takes w first, so this is the identity rotation.
    eng::SceneObject* extra = PoolManager::GetObject("Coin", {0, 1, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->name(), "Coin");
    // A copy made on demand starts without a parent, whereas the warmed-up ones sit under the
    // manager.
    EXPECT_EQ(extra->transform().parent(), nullptr);
    EXPECT_NE(extra->get_component<PoolManager::PoolObjectDeactivationCaller>(), nullptr);
    // The two warmed-up coins are not counted, just the one made on demand.
    EXPECT_EQ(db.get<ObjectPool>("coinPool")->Instantiations, 1);
    h.shutdown();
    EXPECT_TRUE(h.log().contains("[PoolManager] Instantiations: Coin = 1, Gem = 0", eng::log::Level::info));
}

TEST_F(Pools, UnknownNamesReturnNoneAndLogOnlyWithShowLogs) {
    Load(false);
    EXPECT_EQ(PoolManager::GetObject("Nope", {}), nullptr);
    EXPECT_EQ(h.log().count(eng::log::Level::error), 0u);
    // The flag is read at the time of the request, so switching it on affects the very next one.
    manager->showLogs = true;
    EXPECT_EQ(PoolManager::GetObject("Nope", {}), nullptr);
    // An empty name is logged as <empty>, which keeps the message readable.
    EXPECT_EQ(PoolManager::GetObject("", {}), nullptr);
    EXPECT_TRUE(h.log().contains("There is not an Object of name 'Nope' in pool.", eng::log::Level::error));
    EXPECT_TRUE(h.log().contains("There is not an Object of name '<empty>' in pool.", eng::log::Level::error));
}

TEST_F(Pools, RequestByTemplateUsesThePoolOfThatTemplate) {
    Load(true);
    // The pool is found through the template object, and the copy carries the pool's Id, Gem, not
    // the template's own name, GemModel.
    eng::SceneObject* gem = PoolManager::GetObject(*db.find_template("gem"), {2, 0, 0});
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->name(), "Gem");
    // A live object that is no pool's template gives null and an error, not a copy of itself.
    auto& stranger = h.world().create_object("Stranger");
    EXPECT_EQ(PoolManager::GetObject(stranger, {}), nullptr);
    EXPECT_TRUE(h.log().contains("There is not an Object with prefab: '", eng::log::Level::error));
}

TEST_F(Pools, DestroyedFiledObjectsAreSkipped) {
    Load(false);
    eng::SceneObject* first = manager->pools["Coin"][0].get();
    eng::SceneObject* second = manager->pools["Coin"][1].get();
    // The destruction takes effect during the step below, while the object is still filed at the
    // front of its pool.
    h.world().destroy(*first);
    h.step();
    // The destroyed entry is passed over and the next live one is handed out, so the caller gets
    // neither null nor a dead object.
    EXPECT_EQ(PoolManager::GetObject("Coin", {}), second);
}

}  // namespace
