/*
 * Exercises a key-value store kept in memory and saved as prefs.json in the persistent data
 * folder. The file is loaded at the first access, setters change memory, and flush starts a write
 * whose end wait_until_written waits for. Tests therefore flush and wait before they look at the
 * file, and simulate a new run by resetting the static registry. The rest covers the failure
 * paths: unreadable files are moved aside, oversized entries are refused, and failed writes are
 * tried again.
 */
#include "engine/platform/prefs.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/platform/data_folder.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/static_registry.h"
#include "support/temp_folder.h"

namespace {

namespace prefs = eng::prefs;
namespace files = eng::files;

// Gives a test its own folder, since GoogleTest builds a new fixture object per test. The file
// appears there only if the test or the store writes it.
class Prefs : public testing::Test {
protected:
    void SetUp() override { eng::set_persistent_data_path(dir.path()); }
    // Runs before the fixture's members are destroyed, so no write is still pending in the folder
    // when dir goes away.
    void TearDown() override { prefs::wait_until_written(); }

    // Forgets the store (as a new run would) and points it at the same folder again.
    void restart() {
        // The reset comes first and nothing is loaded here: the next access to the store reads the
        // file, which lets a test replace it after a restart.
        eng::static_registry::reset_all();
        eng::set_persistent_data_path(dir.path());
    }
    std::string file() const { return dir.file("prefs.json"); }
    // Finds the files moved aside by their prefix alone, because the rest of the name is chosen at
    // run time.
    std::vector<std::string> corrupt_files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            if (e.path().filename().string().starts_with("prefs.json.corrupt-")) names.push_back(e.path().string());
        }
        return names;
    }

    test_support::TempFolder dir;
};

TEST_F(Prefs, EntriesSurviveARestartThroughTheFile) {
    const float third = 1.0f / 3.0f;
    prefs::set_int("Balance_A", 1250);
    prefs::set_int("min", std::numeric_limits<std::int32_t>::min());
    prefs::set_float("ratio", third);
    prefs::set_float("neg_zero", -0.0f);
    // JSON has no number for NaN or infinity, so these two values need a form of their own in the
    // file.
    prefs::set_float("nan", std::numeric_limits<float>::quiet_NaN());
    prefs::set_float("inf", -std::numeric_limits<float>::infinity());
    prefs::set_string("order", "2-0-3-1");
    prefs::set_string("tricky \"key\"\n", "quote \" backslash \\ tab \t unicode \xC3\xA9\xE2\x82\xAC");
    prefs::flush();
    prefs::wait_until_written();
    ASSERT_TRUE(files::file_exists(file()));

    restart();
    EXPECT_EQ(prefs::get_int("Balance_A"), 1250);
    EXPECT_EQ(prefs::get_int("min"), std::numeric_limits<std::int32_t>::min());
    // Comparing bits shows that the float came back exactly, with no digits lost in the text.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(prefs::get_float("ratio")), std::bit_cast<std::uint32_t>(third));
    // -0.0f equals 0.0f, so the sign bit is checked. The default of 1.0f has no sign bit, so a
    // missing entry would fail here.
    EXPECT_TRUE(std::signbit(prefs::get_float("neg_zero", 1.0f)));
    EXPECT_TRUE(std::isnan(prefs::get_float("nan")));
    EXPECT_EQ(prefs::get_float("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(prefs::get_string("order"), "2-0-3-1");
    EXPECT_EQ(prefs::get_string("tricky \"key\"\n"), "quote \" backslash \\ tab \t unicode \xC3\xA9\xE2\x82\xAC");
}

TEST_F(Prefs, ReadsAHandWrittenFile) {
    files::write_all_text(file(), R"({"version": 1, "int": {"a": -3}, "float": {"b": 0.75, "c": 2}, "string": {"d": "x"}})");
    EXPECT_EQ(prefs::get_int("a"), -3);
    EXPECT_EQ(prefs::get_float("b"), 0.75f);
    // The file holds the integer 2 in the float section; a float entry need not have a decimal
    // point.
    EXPECT_EQ(prefs::get_float("c"), 2.0f);
    EXPECT_EQ(prefs::get_string("d"), "x");
}

// A key has one entry with one type. Reading it as another type converts nothing and acts as if
// the key were missing.
TEST_F(Prefs, AnotherTypeOrNoEntryGivesTheDefault) {
    prefs::set_int("level", 4);
    prefs::set_string("name", "x");
    EXPECT_EQ(prefs::get_float("level", 9.5f), 9.5f);
    EXPECT_EQ(prefs::get_string("level", "none"), "none");
    EXPECT_EQ(prefs::get_int("name", -1), -1);
    EXPECT_EQ(prefs::get_int("missing", 7), 7);
    EXPECT_EQ(prefs::get_int("missing"), 0);

    prefs::set_float("level", 2.5f);  // a write replaces the type too
    EXPECT_EQ(prefs::get_int("level", -1), -1);
    EXPECT_EQ(prefs::get_float("level"), 2.5f);
}

TEST_F(Prefs, HasDeleteAndDeleteAll) {
    // Zero and the empty string are stored like other values, so has_key tells them apart from a
    // missing entry.
    prefs::set_int("a", 0);
    prefs::set_string("b", "");
    EXPECT_TRUE(prefs::has_key("a"));
    EXPECT_TRUE(prefs::has_key("b"));
    prefs::delete_key("a");
    prefs::delete_key("never there");
    EXPECT_FALSE(prefs::has_key("a"));
    EXPECT_EQ(prefs::get_int("a", 5), 5);
    prefs::delete_all();
    EXPECT_FALSE(prefs::has_key("b"));

    prefs::flush();
    restart();
    EXPECT_FALSE(prefs::has_key("b"));
}

TEST_F(Prefs, FlushWritesOnlyAfterAChange) {
    prefs::set_int("count", 10);
    prefs::flush();
    prefs::wait_until_written();
    // With the file deleted, its return is the sign that a flush really wrote something.
    ASSERT_TRUE(files::delete_file(file()));

    prefs::flush();             // nothing changed
    prefs::set_int("count", 10);  // the same value is no change
    prefs::flush();
    prefs::wait_until_written();
    EXPECT_FALSE(files::file_exists(file()));

    prefs::set_int("count", 11);
    prefs::flush();
    prefs::wait_until_written();
    EXPECT_TRUE(files::file_exists(file()));
}

TEST_F(Prefs, UnflushedChangesAreLostOnRestart) {
    prefs::set_int("kept", 1);
    prefs::flush();
    prefs::set_int("lost", 2);
    // There was no wait after the flush, yet the flushed state has to survive the reset. The
    // second set came after that flush, so it is not part of what was saved.
    restart();
    EXPECT_EQ(prefs::get_int("kept"), 1);
    EXPECT_FALSE(prefs::has_key("lost"));
}

// One fault rejects the whole file, even when other entries in it are valid: in the two-types case
// key a has a good int, yet reading it gives the default.
TEST_F(Prefs, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    const char* corrupt[] = {
        "{\"int\": {\"a\": 1",                                 // cut short
        "not json at all",                                     //
        "[1, 2]",                                              // not an object
        R"({"int": {"a": "seven"}})",                          // wrong value type
        R"({"int": {"a": 3000000000}})",                       // beyond 32 bits
        R"({"int": {"a": 1}, "float": {"a": 2.0}})",           // one key, two types
        R"({"version": 2, "int": {}})",                        // a format we do not know
        R"({"ints": {"a": 1}})",                               // unknown section
        R"({"float": {"a": 1e39}})",                           // beyond float
        R"({"float": {"a": 1e999}})",                          // beyond double
        "{\"string\": {\"a\": \"\xFF\"}}",                     // bad UTF-8
    };
    for (const char* text : corrupt) {
        SCOPED_TRACE(text);
        restart();
        // Clears what earlier rounds moved aside, so that the count of one below belongs to this
        // text.
        for (const auto& f : corrupt_files()) std::filesystem::remove(f);
        files::write_all_text(file(), text);

        // The capture has to exist before the first read, because that read loads the file and
        // logs the error.
        eng::log::Capture capture;
        EXPECT_EQ(prefs::get_int("a", -1), -1);
        const auto aside = corrupt_files();
        ASSERT_EQ(aside.size(), 1u);
        // The file is kept byte for byte under its new name, so its content can still be recovered
        // by hand.
        EXPECT_EQ(files::read_all_text(aside[0]), text);
        EXPECT_FALSE(files::file_exists(file()));
        // The log has to name both the original path and the new one.
        EXPECT_TRUE(capture.contains(file(), eng::log::Level::error));
        EXPECT_TRUE(capture.contains(aside[0], eng::log::Level::error));

        prefs::set_int("a", 5);  // the store works on, and the next flush writes a clean file
        prefs::flush();
        prefs::wait_until_written();
        restart();
        EXPECT_EQ(prefs::get_int("a"), 5);
    }
}

TEST_F(Prefs, SizesAreBounded) {
    // A file past the limit is moved aside unread.
    files::write_all_text(file(), "{\"string\": {\"a\": \"" + std::string(prefs::max_file_bytes, 'x') + "\"}}");
    eng::log::Capture capture;
    // The x text alone is as long as the limit, so the JSON around it takes the file over. This
    // call triggers the load.
    EXPECT_FALSE(prefs::has_key("a"));
    ASSERT_EQ(corrupt_files().size(), 1u);
    EXPECT_TRUE(capture.contains("MiB the store reads", eng::log::Level::error));

    // A text past the limit is refused and the entry stays as it was; the file stays small.
    prefs::set_string("order", "2-0-3-1");
    // The limit is 65536 bytes and is itself allowed; this text has 65537.
    prefs::set_string("order", std::string(prefs::max_text_bytes + 1, 'y'));
    // Keys are held to the same limit as texts.
    prefs::set_int(std::string(prefs::max_text_bytes + 1, 'k'), 1);
    EXPECT_TRUE(capture.contains("\"order\": 65537 bytes, more than the 64 KiB", eng::log::Level::error));
    EXPECT_EQ(prefs::get_string("order"), "2-0-3-1");
    prefs::set_string("order", std::string(prefs::max_text_bytes, 'z'));  // at the limit: stored
    prefs::flush();
    prefs::wait_until_written();
    // The order text takes 65536 bytes. Had the oversized key been stored as well, the two alone
    // would exceed the 131072 allowed here.
    EXPECT_LT(std::filesystem::file_size(file()), 2 * prefs::max_text_bytes);
    EXPECT_EQ(prefs::write_error(), "");
}

TEST_F(Prefs, SecondCorruptionInTheSameSecondGetsItsOwnName) {
    files::write_all_text(file(), "bad one");
    eng::log::Capture capture;
    // Called for its side effect: the first access loads the file and moves it aside.
    prefs::has_key("x");
    restart();
    files::write_all_text(file(), "bad two");
    prefs::has_key("x");
    // Both files must remain; a second move to the same name would have replaced the first.
    EXPECT_EQ(corrupt_files().size(), 2u);
}

TEST_F(Prefs, FailedWriteIsLoggedOnceAndRetriedOnTheNextFlush) {
    prefs::set_int("count", 1);
    // The entry was set before the folder vanished, so the store has a change to write and nowhere
    // to put it.
    std::filesystem::remove_all(dir.path());  // the folder is gone: writes fail

    eng::log::Capture capture;
    prefs::flush();
    prefs::wait_until_written();
    EXPECT_EQ(capture.count(eng::log::Level::error), 1u);
    EXPECT_TRUE(capture.contains("No such file or directory", eng::log::Level::error));

    prefs::set_int("count", 2);
    prefs::flush();
    prefs::wait_until_written();
    // The second flush fails as well, but the count stays at one, so a lasting fault doesn't fill
    // the log.
    EXPECT_EQ(capture.count(eng::log::Level::error), 1u) << "a run of failures is logged once";

    std::filesystem::create_directories(dir.path());
    prefs::flush();  // no change since, but the failed state is written again
    prefs::wait_until_written();
    EXPECT_EQ(capture.count(eng::log::Level::error), 1u);
    restart();
    // The value is the newest one, not the 1 whose write failed first.
    EXPECT_EQ(prefs::get_int("count"), 2);
}

// Flushing a store that holds no change must not create an empty file.
TEST_F(Prefs, NeverUsedStoreWritesNothing) {
    prefs::flush();
    prefs::wait_until_written();
    EXPECT_FALSE(files::file_exists(file()));
}

}  // namespace
