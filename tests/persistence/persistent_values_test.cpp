/*
 * Checks the typed values that each wrap one key of the save. Constructing one stores its standard
 * if the key is missing; after that, reads and writes go through to the save table, so changes
 * made there directly are seen too.
 */
#include "persistence/persistent_values.h"

#include <gtest/gtest.h>

#include "persistence/save.h"
#include "tests/persistence/save_fixture.h"

namespace {

using namespace Tarnwick::SaveSystem;
using save_test::SaveTest;

TEST_F(SaveTest, PersistentValueWritesItsStandardOnlyWhenTheKeyIsNew) {
    Boot();
    Save::SetInt("PlayedDays", 12);
    // The key already holds 12, so the standard of 1 is not written.
    PersistentInt days("PlayedDays", 1);
    EXPECT_EQ(days.Value(), 12);
    PersistentFloat time("PlayedTime", 2.5f);
    PersistentString first("FirstDatePlayed", "today");
    EXPECT_EQ(time.Value(), 2.5f);
    EXPECT_EQ(first.Value(), "today");
    first.SetValue("yesterday");
    EXPECT_EQ(Save::GetString("FirstDatePlayed"), "yesterday");
}

TEST_F(SaveTest, AfterItsKeyIsDeletedAPersistentValueReadsZeroNotItsStandard) {
    Boot();
    PersistentInt sessions("PlayedSessions", 5);
    PersistentString date("LastDatePlayed", "x");
    Save::DeleteKey("PlayedSessions");
    Save::DeleteKey("LastDatePlayed");
    // The standard is used at construction and not on reading, so a key deleted later gives zero
    // or empty text instead of 5 or "x".
    EXPECT_EQ(sessions.Value(), 0);
    EXPECT_EQ(date.Value(), "");
    sessions.SetValue(6);
    EXPECT_EQ(sessions.Value(), 6);
}

TEST_F(SaveTest, PersistentBoolIsAnIntWhereAnythingButZeroIsTrue) {
    Boot();
    // Neither 0 nor 1, to show that the test is for nonzero. Since the key exists, the standard of
    // false below has no effect.
    Save::SetInt("BlackColorUnlocked", 2);
    PersistentBool black("BlackColorUnlocked", false);
    EXPECT_TRUE(black.Value());
    PersistentBool purple("PurpleColorUnlocked", false);
    EXPECT_FALSE(purple.Value());
    purple.SetValue(true);
    EXPECT_EQ(Save::GetString("PurpleColorUnlocked"), "1");
    purple.SetValue(false);
    EXPECT_EQ(Save::GetInt("PurpleColorUnlocked"), 0);
}

}  // namespace
