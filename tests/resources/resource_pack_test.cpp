/*
 * Covers the arithmetic of a pack, an ordered list of resource kinds with quantities: merging,
 * fitting into a capacity, taking out and comparing. Plain copies share one list, so several tests
 * check where a change shows through and where it must not. Operations that change a pack also
 * return a second pack saying what was really moved, and that result has a list of its own.
 */
#include "resources/resource_pack.h"

#include <gtest/gtest.h>

#include "economy/currency.h"
#include "engine/data/asset_database.h"
#include "engine/testing/harness.h"

namespace {

using Tarnwick::Bank::Currency;
using Tarnwick::ForgewellFramework::ResourcePack;

struct PackTest : ::testing::Test {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    // These references point at currencies made through `db`, so they must be declared after it:
    // members are initialised in order of declaration.
    Currency& white = db.create<Currency>("white", "White");
    Currency& black = db.create<Currency>("black", "Black");
    Currency& coins = db.create<Currency>("coins", "Coins");

    ResourcePack Pack(std::initializer_list<std::pair<Currency*, int>> pairs) {
        ResourcePack p;
        for (auto [kind, n] : pairs) p.AddResources(kind, n);
        return p;
    }
    std::string Text(const ResourcePack& p) { return p.ToString(); }
};

TEST_F(PackTest, AllZeroPackIsEmptiedAndLaterKindsAppendAtTheEnd) {
    ResourcePack p = Pack({{&white, 0}, {&black, 0}});
    EXPECT_TRUE(p.IsEmpty());
    EXPECT_EQ(p.Pairs().size(), 0u);
    p.AddResources(&coins, 2);
    p.AddResources(&white, 1);
    // Had white's earlier zero pair survived, white would be listed before coins.
    EXPECT_EQ(Text(p), "Coins: 2, White: 1");
}

TEST_F(PackTest, CopiesShareOneListUnlessCopiedDeeply) {
    ResourcePack a = Pack({{&white, 1}});
    // A plain copy refers to the same list, so the 4 added through it bring `a` to 5. Copy() makes
    // a separate list, which stays at 1.
    ResourcePack shared = a;
    ResourcePack deep = a.Copy();
    shared.AddResources(&white, 4);
    EXPECT_EQ(a.GetResourceCount(&white), 5);
    EXPECT_EQ(deep.GetResourceCount(&white), 1);

    ResourcePack missing;  // no list: behaves as empty until first use
    EXPECT_FALSE(missing.HasContent());
    EXPECT_TRUE(missing.IsEmpty());
    EXPECT_EQ(missing.GetTotalResourceCount(), 0);
}

TEST_F(PackTest, AddResourceAppendsTheGivenPairObject) {
    ResourcePack p = Pack({{&white, 1}});
    auto pair = std::make_shared<Tarnwick::ForgewellFramework::ResourceQuantityPair>(&black, 3);
    // A kind not yet in the pack is stored as the very object passed in, so its owner can still
    // change the quantity. For a kind already held the amounts are merged, 1 + 2 = 3, and no third
    // pair appears.
    p.AddResource(pair);
    pair->quantity = 7;  // the pack holds that very pair
    EXPECT_EQ(p.GetResourceCount(&black), 7);
    p.AddResource(std::make_shared<Tarnwick::ForgewellFramework::ResourceQuantityPair>(&white, 2));
    EXPECT_EQ(p.GetResourceCount(&white), 3);
    EXPECT_EQ(p.Pairs().size(), 2u);
}

TEST_F(PackTest, CapacityDecidesWhatFits) {
    const ResourcePack capacity = Pack({{&white, 10}, {&coins, 0}});
    ResourcePack held = Pack({{&white, 5}});
    EXPECT_FALSE(held.CanFitAny(Pack({{&black, 3}}), capacity));  // black is not listed
    EXPECT_TRUE(held.CanFitAny(Pack({{&coins, 1}}), capacity));   // listed, not held yet: counts as room
    EXPECT_TRUE(held.CanFitAny(ResourcePack{}, capacity));
    // 5 held and 5 offered make exactly 10, which fits; one more does not. A kind missing from the
    // capacity has no room at all.
    EXPECT_TRUE(held.CanFitAll(Pack({{&white, 5}}), capacity));
    EXPECT_FALSE(held.CanFitAll(Pack({{&white, 6}}), capacity));
    EXPECT_FALSE(held.CanFitAll(Pack({{&black, 1}}), capacity));

    // This changes `held` and returns what went in. Of 8 white 5 fit, and black, which the
    // capacity does not list, is left out of the result instead of appearing with 0.
    const ResourcePack added = held.FitWhatPossible(Pack({{&white, 8}, {&black, 2}}), capacity);
    EXPECT_EQ(held.GetResourceCount(&white), 10);
    EXPECT_EQ(held.GetResourceCount(&black), 0);
    EXPECT_EQ(Text(added), "White: 5");
}

TEST_F(PackTest, FitWhatPossibleCutsAnOverfullKindDownWithANegativeAmount) {
    ResourcePack held = Pack({{&white, 12}});
    // The room is 10 − 12 = −2. That is less than the 1 on offer and is not raised to 0, so a call
    // meant to add takes 2 away.
    const ResourcePack added = held.FitWhatPossible(Pack({{&white, 1}}), Pack({{&white, 10}}));
    EXPECT_EQ(held.GetResourceCount(&white), 10);
    EXPECT_EQ(added.GetResourceCount(&white), -2);
}

TEST_F(PackTest, ResultsAreIndependentOfTheHolderPack) {
    ResourcePack held = Pack({{&white, 2}});
    ResourcePack added = held.FitWhatPossible(Pack({{&white, 1}}), Pack({{&white, 10}}));
    ResourcePack removed = held.Remove(Pack({{&white, 1}}));
    // Because copies share their list, a result that reused the holder's pairs would carry these
    // additions back. `held` stays at 2 + 1 − 1 = 2.
    added.AddResources(&white, 100);
    removed.AddResources(&white, 100);
    EXPECT_EQ(held.GetResourceCount(&white), 2);
}

TEST_F(PackTest, RemoveNeverGoesBelowZeroAndReportsWhatWasTaken) {
    ResourcePack held = Pack({{&white, 2}, {&coins, 5}});
    // 3 white are asked for but 2 are there, so 2 are reported. Black was not held and is missing
    // from the result.
    const ResourcePack removed = held.Remove(Pack({{&white, 3}, {&black, 1}, {&coins, 1}}));
    EXPECT_EQ(Text(removed), "White: 2, Coins: 1");
    EXPECT_EQ(Text(held), "White: 0, Coins: 4");  // a pair at 0 stays until the pack is all 0
    EXPECT_TRUE(ResourcePack{}.Remove(Pack({{&white, 1}})).IsEmpty());
}

TEST_F(PackTest, ContainsCases) {
    // Asking for nothing succeeds if something is held and fails on an empty pack. A pack of zeros
    // counts as empty, so it does not even contain zero of its own kind.
    struct Case {
        const char* label;
        ResourcePack held, wanted;
        bool expected;
    } cases[] = {
        {"empty in empty", {}, {}, false},
        {"empty in non-empty", Pack({{&white, 1}}), {}, true},
        {"enough", Pack({{&white, 2}, {&black, 1}}), Pack({{&white, 2}}), true},
        {"too few", Pack({{&white, 1}}), Pack({{&white, 2}}), false},
        {"kind missing", Pack({{&white, 1}}), Pack({{&black, 1}}), false},
        {"all zero held", Pack({{&white, 0}}), Pack({{&white, 0}}), false},
    };
    for (auto& c : cases) EXPECT_EQ(c.held.Contains(c.wanted), c.expected) << c.label;
}

TEST_F(PackTest, OwnListHandlesBeingAddedToItself) {
    ResourcePack p = Pack({{&white, 2}, {&black, 1}});
    // The list being read is also the one being changed. Each pair must be doubled once: 2 + 2 and
    // 1 + 1.
    p.AddPack(p);
    EXPECT_EQ(Text(p), "White: 4, Black: 2");
}

}  // namespace
