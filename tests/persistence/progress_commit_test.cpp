#include "persistence/progress_commit.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/prefs.h"
#include "persistence/save.h"
#include "tests/persistence/save_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace commit = Tarnwick::SaveSystem::ProgressCommit;
using Tarnwick::SaveSystem::Save;
using save_test::SaveTest;

struct ProgressCommitTest : SaveTest {
    void TearDown() override {
        SaveTest::TearDown();
        eng::prefs::wait_until_written();
    }
    std::string PrefsPath() const { return folder.path() + "/prefs.json"; }
    /// A payment's frame: coins leave the balance and a pad's remaining price falls with them.
    void Pay(int coins, int remaining) {
        commit::SetPreferenceInt("Bank_Coins", coins);
        Save::SetInt("padcost", remaining);
        run->h.step();
        eng::prefs::wait_until_written();
    }
    /// Quits, with every write of the preferences landed.
    void QuitAndSettle() {
        Quit();
        eng::prefs::wait_until_written();
    }
    void Keep(const std::string& file, const std::string& copy) {
        fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    }
    /// A run that pays 30 of 100 coins into the pad, then earns 25 with nothing bought (so the save
    /// is not written), and is killed once the preferences are written: the folder holds what
    /// reached the disk.
    void PayEarnAndKill() {
        Boot();
        Pay(70, 20);
        commit::SetPreferenceInt("Bank_Coins", 95);
        run->h.step();
        eng::prefs::wait_until_written();
        Keep(SavePath(), folder.path() + "/save-now");
        Keep(PrefsPath(), folder.path() + "/prefs-now");
        QuitAndSettle();
        Keep(folder.path() + "/save-now", SavePath());
        Keep(folder.path() + "/prefs-now", PrefsPath());
    }
};

TEST_F(ProgressCommitTest, APaymentReachesTheSaveFileAtTheEndOfItsFrame) {
    Boot();
    commit::SetPreferenceInt("Bank_Coins", 100);
    run->h.step();
    EXPECT_FALSE(SaveExists());  // coins alone: only the preferences are flushed
    Pay(70, 30);
    ASSERT_TRUE(SaveExists());
    Boot();
    EXPECT_EQ(Save::GetInt("padcost"), 30);
    EXPECT_EQ(eng::prefs::get_int("Bank_Coins"), 70);
}

TEST_F(ProgressCommitTest, PreferencesOlderThanTheSaveAreTakenFromTheSave) {
    Boot();
    Pay(100, 50);
    Keep(PrefsPath(), folder.path() + "/prefs-before");
    Pay(70, 20);
    QuitAndSettle();
    // The process died after the save was replaced and before the preferences were.
    Keep(folder.path() + "/prefs-before", PrefsPath());
    Boot();
    EXPECT_EQ(Save::GetInt("padcost"), 20);
    EXPECT_EQ(eng::prefs::get_int("Bank_Coins"), 70);
    EXPECT_TRUE(run->h.log().contains("were taken from the save", eng::log::Level::warning));
}

TEST_F(ProgressCommitTest, CoinsEarnedAfterTheLastSaveAreKept) {
    PayEarnAndKill();
    Boot();
    EXPECT_EQ(Save::GetInt("padcost"), 20);
    EXPECT_EQ(eng::prefs::get_int("Bank_Coins"), 95);
    EXPECT_FALSE(run->h.log().contains("were taken from the save"));
}

TEST_F(ProgressCommitTest, ALaterRunsCommitCarriesCopiesItDidNotChange) {
    // The first run: coins earned after its last save write reach only the preferences, so the
    // save's copy of the balance is older than the preferences (with the same commit number).
    PayEarnAndKill();
    // The next run commits progress that has nothing to do with the coins, and dies after the
    // save was replaced and before the preferences were.
    Boot();
    commit::SetPreferenceInt("Tarnwick.Tutorials.IsDone", 9);
    Save::SetInt("padcost", 19);
    run->h.step();
    eng::prefs::wait_until_written();
    Keep(SavePath(), folder.path() + "/save-after");
    QuitAndSettle();
    Keep(folder.path() + "/save-after", SavePath());
    Keep(folder.path() + "/prefs-now", PrefsPath());
    Boot();
    EXPECT_EQ(Save::GetInt("padcost"), 19);
    EXPECT_EQ(eng::prefs::get_int("Bank_Coins"), 95);  // not the older copy of 70
    EXPECT_EQ(eng::prefs::get_int("Tarnwick.Tutorials.IsDone"), 9);
}

}  // namespace
