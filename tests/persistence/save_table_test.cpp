/*
 * Checks that a string-keyed table lists its entries in insertion order through rewrites, removals
 * and growth, and that replacing the whole contents at once either takes the full list or leaves
 * the table untouched.
 */
#include "persistence/save_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Tarnwick::SaveSystem::SaveTable;

TEST(SaveTableTest, KeepsInsertionOrderThroughRewritesRemovalsAndGrowth) {
    SaveTable t;
    for (int i = 0; i < 1000; ++i) t.Set("k" + std::to_string(i), std::to_string(i));
    t.Set("k5", "five");          // rewritten in place
    EXPECT_TRUE(t.Remove("k0"));  // the others keep their order
    EXPECT_FALSE(t.Remove("k0"));
    t.Set("k0", "back");          // a new entry at the end
    ASSERT_EQ(t.Count(), 1000u);
    EXPECT_EQ(t.Pairs().front().first, "k1");
    // k0 is gone, so the rest moved down one place: k5 sits at index 4, its rewritten value still
    // in the old spot.
    EXPECT_EQ(t.Pairs()[4].second, "five");
    EXPECT_EQ(t.Pairs().back(), (eng::nrbf::string_pair{"k0", "back"}));
    for (int i = 1; i < 1000; ++i) ASSERT_NE(t.Find("k" + std::to_string(i)), nullptr) << i;
    EXPECT_EQ(*t.Find("k999"), "999");
    EXPECT_EQ(t.Find("k1000"), nullptr);
    t.Clear();
    EXPECT_EQ(t.Find("k1"), nullptr);
    t.Set("", "empty key");
    EXPECT_EQ(*t.Find(""), "empty key");
}

TEST(SaveTableTest, AssignRefusesARepeatedKeyAndKeepsTheOldTable) {
    SaveTable t;
    t.Set("old", "1");
    std::string repeated;
    // The third pair repeats "a", so none of the list is taken and the out-parameter names that
    // key.
    EXPECT_FALSE(t.Assign({{"a", "1"}, {"b", "2"}, {"a", "3"}}, &repeated));
    EXPECT_EQ(repeated, "a");
    EXPECT_EQ(t.Count(), 1u);
    EXPECT_TRUE(t.Contains("old"));
    EXPECT_TRUE(t.Assign({{"a", "1"}, {"b", "2"}}));
    EXPECT_FALSE(t.Contains("old"));
    EXPECT_EQ(*t.Find("b"), "2");
}

}  // namespace
