/*
 * Hands file contents to a background writer, waits, and then checks the disk and the results
 * collected for each path. States for one path may replace each other before they are written.
 * Secondary files are held back after a failed primary write until a later one succeeds, so the
 * order in which the tests hand files over matters.
 */
#include "engine/platform/background_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/static_registry.h"
#include "support/temp_folder.h"

namespace {

namespace files = eng::files;
using test_support::TempFolder;

void Hand(const std::string& path, std::string text, files::WriteRank rank) {
    files::write_in_background(path, text, rank);
}

std::vector<files::WriteResult> Results(const std::string& path) {
    std::vector<files::WriteResult> into;
    // The call returns the number of results, and resizing cuts off whatever lies beyond them.
    into.resize(files::take_background_results(path, into));
    return into;
}

class BackgroundWriterTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The wait comes first: resetting shared state or removing the folder, which is destroyed
        // after this method, must not meet a write still running.
        files::wait_for_background_writes();
        eng::static_registry::reset_all();
    }
    TempFolder dir;
};

TEST_F(BackgroundWriterTest, TheNewestStateIsWrittenAndEachPathGetsOnlyItsOwnResults) {
    const std::string a = dir.file("a.txt"), b = dir.file("b.txt");
    for (int i = 0; i < 50; ++i) Hand(a, "a" + std::to_string(i), files::WriteRank::Primary);
    Hand(b, "b", files::WriteRank::Secondary);
    files::wait_for_background_writes();
    EXPECT_EQ(files::read_all_text(a), "a49");
    EXPECT_EQ(files::read_all_text(b), "b");
    const std::vector<files::WriteResult> ra = Results(a);
    ASSERT_FALSE(ra.empty());
    EXPECT_LT(ra.size(), 50u) << "states handed over during a write replace each other";
    for (const files::WriteResult& r : ra) EXPECT_EQ(r.path, a) << r.error;
    EXPECT_TRUE(Results(a).empty()) << "taken once";
    ASSERT_EQ(Results(b).size(), 1u);
}

// The preferences must never reach the disk ahead of the save they go with.
TEST_F(BackgroundWriterTest, SecondaryFilesWaitWhileTheLastPrimaryWriteFailed) {
    const std::string save = dir.file("missing-folder/save"), prefs = dir.file("prefs");
    Hand(save, "s1", files::WriteRank::Primary);
    // Handed over after the save, so that the failure comes before its turn.
    Hand(prefs, "p1", files::WriteRank::Secondary);
    files::wait_for_background_writes();
    const std::vector<files::WriteResult> failed = Results(save);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0].error.find("missing-folder"), std::string::npos) << failed[0].error;
    EXPECT_FALSE(files::file_exists(prefs));
    Hand(prefs, "p2", files::WriteRank::Secondary);  // replaces the held-back state
    files::wait_for_background_writes();
    EXPECT_FALSE(files::file_exists(prefs));

    files::create_folders(dir.file("missing-folder"));
    Hand(save, "s2", files::WriteRank::Primary);
    // Waits for the save alone; the preferences it releases are checked after the full wait below.
    files::wait_for_primary_writes();
    ASSERT_EQ(Results(save).size(), 1u);
    EXPECT_EQ(files::read_all_text(save), "s2");
    files::wait_for_background_writes();
    EXPECT_EQ(files::read_all_text(prefs), "p2");
}

}  // namespace
