/*
 * Runs the static GetObject and PoolObject calls against a pool authored in JSON with two wool
 * copies. Taking a copy removes it from the list filed under its name, and deactivating it files
 * it again at once, while the move back under the pool object comes after a delay. The tests
 * follow the filed count, the parent and the log through that cycle.
 */
#include "foundation/object_pool_old.h"

#include <gtest/gtest.h>

#include "engine/data/asset_database.h"
#include "engine/data/fields.h"
#include "engine/testing/harness.h"

namespace oldpooltest {
// Counts on_create calls over all copies, which shows when a copy is really created rather than
// merely instantiated.
struct Counter : eng::Component {
    inline static int created = 0;
    void on_create() override { ++created; }
};
}  // namespace oldpooltest
WK_COMPONENT(oldpooltest::Counter, "Test.OldPoolCounter") {}

namespace {

using oldpooltest::Counter;
using Tarnwick::Woldkeep::ObjectPool_Old;

struct OldPool : ::testing::Test {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    ObjectPool_Old* pool = nullptr;

    void SetUp() override {
        // The count is static and outlives a test, so it has to start from zero here.
        Counter::created = 0;
        db.load_texts({
            {"wool.json", R"({"id": "wool", "template": {"name": "WoolModel", "components": [{"type": "Test.OldPoolCounter"}]}})"},
            {"s.json", R"({"scene": "S", "objects": [{"id": "op", "name": "ObjectPool", "components": [
               {"type": "Tarnwick.Woldkeep.ObjectPool_Old",
                "fields": {"objects": [{"id": "WhiteWoolPrefab", "go": {"$asset": "wool"}, "qty": 2}]}}]}]})"},
        });
        db.build_scene("S");
        pool = ObjectPool_Old::instance.get();
        // A fatal failure in SetUp skips the test body, so the tests may use pool without checking
        // it.
        ASSERT_NE(pool, nullptr);
    }
    std::size_t Filed() { return pool->pool["WhiteWoolPrefab"].size(); }
};

TEST_F(OldPool, CopiesOfTheDeactivatedTemplateWaitInactiveUntilFirstUse) {
    EXPECT_FALSE(db.find_template("wool")->active_self());
    ASSERT_EQ(Filed(), 2u);
    EXPECT_EQ(Counter::created, 0);  // never active yet
    // The first activation happens inside this call, which is why the count goes from 0 to 1.
    eng::SceneObject* wool = ObjectPool_Old::GetObject("WhiteWoolPrefab", {1, 0, 0});
    ASSERT_NE(wool, nullptr);
    EXPECT_EQ(wool->name(), "WhiteWoolPrefab");
    EXPECT_TRUE(wool->active_self());
    EXPECT_EQ(Counter::created, 1);
    EXPECT_EQ(Filed(), 1u);
}

TEST_F(OldPool, ReturnFilesAtOnceAndReparentsLaterUnlessTakenOutAgain) {
    eng::SceneObject* wool = ObjectPool_Old::GetObject("WhiteWoolPrefab", {});
    auto& stack = h.world().create_object("Stack");
    wool->transform().set_parent(&stack.transform());
    // Deactivating is the whole return; no call to the pool is needed.
    wool->set_active(false);
    EXPECT_EQ(Filed(), 2u);  // filed at once
    EXPECT_EQ(wool->transform().parent(), &stack.transform());
    // Long enough for the delayed re-parenting to have run.
    h.run_seconds(0.2);
    EXPECT_EQ(wool->transform().parent(), &pool->transform());
    ObjectPool_Old::PoolObject(*wool);  // already filed
    EXPECT_EQ(Filed(), 2u);

    // Taken out again before the delayed re-parenting: it stays with its new user.
    eng::SceneObject* a = ObjectPool_Old::GetObject("WhiteWoolPrefab", {});
    // Takes the other copy, so that a is the sole one filed when the next request comes.
    ObjectPool_Old::GetObject("WhiteWoolPrefab", {});
    a->set_active(false);
    eng::SceneObject* back = ObjectPool_Old::GetObject("WhiteWoolPrefab", {});
    ASSERT_EQ(back, a);
    back->transform().set_parent(&stack.transform());
    // The re-parenting started by the deactivation of a would fall due in this time and pull the
    // object off Stack if taking it out did not call it off.
    h.run_seconds(0.2);
    EXPECT_EQ(back->transform().parent(), &stack.transform());
}

TEST_F(OldPool, UnknownNameAlwaysLogsAndOnDemandCopiesAreCountedAtTheEnd) {
    EXPECT_EQ(ObjectPool_Old::GetObject("Nope", {}), nullptr);
    EXPECT_TRUE(h.log().contains("There is not an Object of name Nope in pool.", eng::log::Level::error));
    // These two requests use up the authored quantity of 2, so the third has to instantiate a
    // copy.
    ObjectPool_Old::GetObject("WhiteWoolPrefab", {});
    ObjectPool_Old::GetObject("WhiteWoolPrefab", {});
    eng::SceneObject* extra = ObjectPool_Old::GetObject("WhiteWoolPrefab", {}, std::nullopt, false);
    ASSERT_NE(extra, nullptr);
    EXPECT_FALSE(extra->active_self());  // starts inactive until activated
    EXPECT_NE(extra->get_component<ObjectPool_Old::PoolObjectDeactivationCaller>(), nullptr);
    // The totals are logged at shutdown; the two copies made up front are not part of the 1.
    h.shutdown();
    EXPECT_TRUE(h.log().contains("[ObjectPool] Instantiations: WhiteWoolPrefab = 1", eng::log::Level::info));
}

TEST_F(OldPool, ALaterPoolDestroysItsObjectAndTheFirstStaysInUse) {
    auto& second = h.world().create_object("Second");
    second.add_component<ObjectPool_Old>();
    // The later pool marks its object during add_component; the step then carries the destruction
    // out.
    EXPECT_TRUE(second.is_pending_destroy());
    h.step();
    EXPECT_EQ(ObjectPool_Old::instance.get(), pool);
}

}  // namespace
