/*
 * Checks the save file through whole runs of the game. Boot starts a run that loads what is on
 * disk, the static Save calls change a table of text pairs in memory, and a checkpoint, enough
 * game time or the end of the run writes that table out. The data folder outlives the runs, so a
 * second Boot in the same test reads what the first one left. Several tests bypass the store and
 * decode the file themselves, or damage it on purpose, to pin down the format and the recovery.
 */
#include "persistence/json_binary_save_system.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/nrbf/nrbf.h"
#include "engine/platform/number_format.h"
#include "engine/time/clock.h"
#include "persistence/persistent_values.h"
#include "persistence/save.h"
#include "persistence/serializable_str_dict.h"
#include "tests/persistence/save_fixture.h"

namespace {

using Tarnwick::SaveSystem::JsonBinarySaveSystem;
using Tarnwick::SaveSystem::Save;
namespace files = eng::files;
using save_test::SaveTest;

std::vector<std::uint8_t> Bytes(const std::string& path) { return files::read_all_bytes(path); }

TEST_F(SaveTest, ValuesSurviveARestartThroughTheFile) {
    Boot();
    Save::SetInt("totalPurchases", -42);
    Save::SetFloat("ratio", 1.0f / 3.0f);
    Save::SetFloat("big", 123456.789f);
    Save::SetString("FirstDatePlayed", "2024-03-07 é");
    Save::SetInt("totalPurchases", 7);  // replaces
    Quit();
    ASSERT_TRUE(SaveExists());

    Boot();
    EXPECT_EQ(Save::GetInt("totalPurchases"), 7);
    EXPECT_EQ(Save::GetFloat("ratio"), 0.3333333f);  // rounded to 7 significant digits
    // Seven significant digits leave one decimal here: 123456.789 is stored as 123456.8.
    EXPECT_EQ(Save::GetFloat("big"), 123456.8f);
    EXPECT_EQ(Save::GetString("FirstDatePlayed"), "2024-03-07 é");
    // The table holds text whatever the setter's type, so a float's key can be read as a string
    // and shows exactly what was stored.
    EXPECT_EQ(Save::GetString("ratio"), "0.3333333");
    EXPECT_EQ(Save::GetInt("missing", 5), 5);
    EXPECT_EQ(Save::GetString("missing"), "");
    EXPECT_EQ(run->h.log().count(eng::log::Level::error), 0u);
}

TEST_F(SaveTest, ADecimalCommaCultureStoresACommaAndReadsItBack) {
    Boot();
    // Numbers are written and parsed with the culture current at the time of the call, so both
    // calls below must run under the same one. 0.75 has an exact float form, which makes the
    // equality check fair.
    eng::text::set_current_culture(eng::text::Culture::decimal_comma());
    Save::SetFloat("speed", 0.75f);
    EXPECT_EQ(Save::GetString("speed"), "0,75");
    EXPECT_EQ(Save::GetFloat("speed"), 0.75f);
}

TEST_F(SaveTest, TextThatIsNoNumberReadsAsTheDefaultWithAWarning) {
    Boot();
    Save::SetString("CoolInt", "lots");
    // The text cannot be parsed as either number type, so each getter hands back the default given
    // by its caller, 3 and then 1.5.
    EXPECT_EQ(Save::GetInt("CoolInt", 3), 3);
    EXPECT_EQ(Save::GetFloat("CoolInt", 1.5f), 1.5f);
    EXPECT_TRUE(run->h.log().contains("\"CoolInt\"", eng::log::Level::warning));
}

TEST_F(SaveTest, NewInstallWritesOnlyAfterMoreThanThirtySecondsOfGameTime) {
    save_test::GameRun& r = Boot();
    // The key is new, so the constructor stores the 1, which gives the table something to write.
    Tarnwick::SaveSystem::PersistentInt sessions("PlayedSessions", 1);
    EXPECT_EQ(Save::GetInt("PlayedSessions"), 1);
    // The limit is 30 seconds: 29.9 fall short, the 60 at time scale zero add nothing, and 0.2
    // more make 30.1.
    r.h.run_seconds(29.9);
    EXPECT_FALSE(SaveExists());
    eng::time::set_time_scale(0.0f);
    r.h.run_seconds(60);
    EXPECT_FALSE(SaveExists());  // game time stands still
    eng::time::set_time_scale(1.0f);
    r.h.run_seconds(0.2);
    ASSERT_TRUE(SaveExists());
    const auto decoded = eng::nrbf::decode_string_pairs(Bytes(SavePath()));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.pairs, (eng::nrbf::string_pairs{{"PlayedSessions", "1"}}));
}

TEST_F(SaveTest, CheckpointWritesAtOnceAndRestartsThePeriod) {
    save_test::GameRun& r = Boot();
    // Without a restart of the period the next write would be due 10 seconds after the checkpoint,
    // well inside the 29.9 seconds that must pass without one.
    r.h.run_seconds(20);
    Save::SetInt("CoolInt", 1);
    Save::Checkpoint();
    ASSERT_TRUE(SaveExists());
    // SaveExists has already waited for the background writer, so no pending write can bring the
    // file back after this. With the file gone, the next periodic write shows up as a new file.
    files::delete_file(SavePath());
    r.h.run_seconds(29.9);
    EXPECT_FALSE(SaveExists());
    r.h.run_seconds(0.2);
    EXPECT_TRUE(SaveExists());
}

TEST_F(SaveTest, DeleteAllEmptiesMemoryOnlyAndClearSaveDeletesTheFileOnly) {
    Boot();
    Save::SetInt("a", 1);
    Save::Checkpoint();
    Save::DeleteAll();
    EXPECT_FALSE(Save::HasKey("a"));
    EXPECT_TRUE(SaveExists());  // untouched until the next write

    Save::SetInt("b", 2);
    JsonBinarySaveSystem::ClearSave();
    EXPECT_FALSE(SaveExists());
    EXPECT_TRUE(run->h.log().contains(SavePath() + " deleted with success!", eng::log::Level::info));
    // Clearing a file that is not there is no error; it just logs a different message.
    JsonBinarySaveSystem::ClearSave();
    EXPECT_TRUE(run->h.log().contains(SavePath() + " already deleted.", eng::log::Level::info));
    EXPECT_EQ(Save::GetInt("b"), 2);
    Save::Checkpoint();  // restored from memory
    const auto decoded = eng::nrbf::decode_string_pairs(Bytes(SavePath()));
    // The key "a" left memory with DeleteAll, so this write contains "b" alone.
    EXPECT_EQ(decoded.pairs, (eng::nrbf::string_pairs{{"b", "2"}}));
}

TEST_F(SaveTest, LoggedOperationsNameTheFileAndShowTheTable) {
    Boot(/*logOperations=*/true);
    // Starting without a file still counts as a successful load.
    EXPECT_TRUE(run->h.log().contains("Load with success from " + SavePath() + "!"));
    EXPECT_FALSE(run->h.log().contains("load JSON:"));  // no file was read
    Save::SetString("k", "v");
    Save::Checkpoint();
    EXPECT_TRUE(run->h.log().contains("save JSON:\n" + eng::nrbf::to_readable_json({{"k", "v"}})));
    EXPECT_TRUE(run->h.log().contains("Save with success to " + SavePath() + "!"));
    // This ends the first run and starts another one, which now finds a file and so logs the table
    // it read.
    Boot(true);
    EXPECT_TRUE(run->h.log().contains("load JSON:\n" + eng::nrbf::to_readable_json({{"k", "v"}})));
    JsonBinarySaveSystem::LogSaveFile();
    EXPECT_TRUE(run->h.log().contains("Save File in " + SavePath() + ":\n\n"));
}

TEST_F(SaveTest, TheIndependentReaderFindsExactlyTheTablesPairsInOrder) {
    // A missing interpreter makes the shell return a nonzero status, and the test is skipped
    // instead of failing.
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not on PATH";
    Boot();
    Save::SetInt("zeta", 1);
    Save::SetString("alpha", "two words");
    Save::SetFloat("mid", 0.5f);
    Save::SetString("", "empty key");
    // Order is part of the check: a key that is deleted and set again moves to the end, while one
    // that is overwritten stays where it was. So "zeta" remains first and "alpha" comes last.
    Save::DeleteKey("alpha");
    Save::SetString("alpha", "again");
    Save::SetInt("zeta", 3);  // keeps its place
    Save::Checkpoint();

    const std::string script =
        (std::filesystem::path(WK_TEST_DATA_DIR).parent_path() / "engine/nrbf/nrbf_dump.py").string();
    // The quotes keep a path with spaces in one piece, and merging the error stream puts the
    // script's own message into the failure text.
    const std::string command = "python3 '" + script + "' '" + SavePath() + "' 2>&1";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        // Reads until the pipe is empty before closing it, so that the script can finish its
        // output and pclose returns its real exit status.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        ASSERT_EQ(::pclose(pipe), 0) << out;
    }
    const auto seen = eng::nrbf::from_readable_json(out);
    ASSERT_TRUE(seen.ok()) << out;
    EXPECT_EQ(seen.pairs, (eng::nrbf::string_pairs{{"zeta", "3"}, {"mid", "0.5"}, {"", "empty key"}, {"alpha", "again"}}));
    EXPECT_NE(out.find("Tarnwick.Utils.SerializableStrDict"), std::string::npos) << out;
}

// A named way of spoiling a save. The function is a plain pointer, so the lambdas used for it
// cannot capture anything; it gets its own copy of the good bytes to change.
struct Corruption {
    const char* what;
    std::vector<std::uint8_t> (*make)(std::vector<std::uint8_t> good);
};

TEST_F(SaveTest, AnUndecodableSaveIsKeptAsideLoggedAndTheGameStartsEmpty) {
    // The first two cases damage the good bytes, and the exclusive or with a nonzero mask is sure
    // to change the byte it hits. The other three ignore them and supply content of their own; the
    // last encodes the key "a" twice.
    const Corruption cases[] = {
        {"truncated", [](std::vector<std::uint8_t> b) { b.resize(b.size() / 2); return b; }},
        {"flipped record byte", [](std::vector<std::uint8_t> b) { b[17] ^= 0x5A; return b; }},
        {"empty file", [](std::vector<std::uint8_t>) { return std::vector<std::uint8_t>{}; }},
        {"readable text", [](std::vector<std::uint8_t>) {
             const std::string t = eng::nrbf::to_readable_json({{"a", "1"}});
             return std::vector<std::uint8_t>(t.begin(), t.end());
         }},
        {"repeated key", [](std::vector<std::uint8_t>) { return eng::nrbf::encode_string_pairs({{"a", "1"}, {"a", "2"}}); }},
    };
    for (const Corruption& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the save and the copies put aside by the case before, since exactly one such
        // copy is expected below. The names are collected first, so deleting does not disturb the
        // directory walk.
        for (const auto& f : FilesStartingWith("SaveGame.json")) std::filesystem::remove(f);
        const auto bad = c.make(eng::nrbf::encode_string_pairs({{"CoolInt", "5"}, {"CoolString", "x"}}));
        files::write_all_bytes(SavePath(), bad);

        Boot();
        // "CoolInt" comes from the good save and "a" from the replaced contents: nothing may be
        // taken over from a file that was refused.
        EXPECT_FALSE(Save::HasKey("CoolInt"));
        EXPECT_FALSE(Save::HasKey("a"));
        const auto aside = FilesStartingWith("SaveGame.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(Bytes(aside[0]), bad);  // the player's bytes, untouched
        EXPECT_FALSE(SaveExists());
        EXPECT_TRUE(run->h.log().contains("kept as " + aside[0], eng::log::Level::error));

        Save::SetInt("fresh", 1);  // the game goes on and writes a new, good save
        Quit();
        Boot();
        EXPECT_EQ(Save::GetInt("fresh"), 1);
        EXPECT_EQ(run->h.log().count(eng::log::Level::error), 0u);
    }
}

TEST_F(SaveTest, AProcessKilledWhileWritingNeverLeavesASaveThatFailsToLoad) {
    Boot();
    // A valid save of one pair, there in case a child is killed before it has finished its first
    // write.
    Save::SetString("generation", "0");
    Save::Checkpoint();
    // After the fork the child changes its own copy of this store, and the parent's table stays as
    // it is.
    JsonBinarySaveSystem& store = run->store();
    // Eight rounds with a growing delay of 2, 5, 8 and so on up to 23 milliseconds, so that the
    // kill lands at different points of the writing.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Rewrite an ever larger save until killed; every save is self-consistent.
            for (int gen = 1;; ++gen) {
                // The generation goes in first after the clearing, because the parent expects it
                // as the first pair. Generation 3, for example, has 600 further keys that all hold
                // "3", which makes 601 pairs.
                store.saveDict.Clear();
                store.SetStringLocal("generation", std::to_string(gen));
                for (int k = 0; k < 200 * gen; ++k) store.SetIntLocal("key" + std::to_string(k), gen);
                store.Write();
            }
        }
        ::usleep(static_cast<useconds_t>(2000 + 3000 * attempt));
        ::kill(child, SIGKILL);
        // Waiting for the child ensures that it is gone before the file is read, and leaves no
        // zombie process behind.
        int status = 0;
        ::waitpid(child, &status, 0);

        const auto decoded = eng::nrbf::decode_string_pairs(Bytes(SavePath()));
        ASSERT_TRUE(decoded.ok()) << decoded.error->to_string();
        ASSERT_FALSE(decoded.pairs.empty());
        EXPECT_EQ(decoded.pairs[0].first, "generation");
        const std::string gen = decoded.pairs[0].second;
        // A file mixed from two generations would show a differing value here or a wrong number of
        // pairs below.
        for (std::size_t i = 1; i < decoded.pairs.size(); ++i) ASSERT_EQ(decoded.pairs[i].second, gen);
        EXPECT_EQ(decoded.pairs.size(), gen == "0" ? 1u : 1u + 200u * std::stoul(gen));
    }
    Boot();  // leftover temporary files of killed writers do not disturb the next run
    EXPECT_TRUE(Save::HasKey("generation"));
    EXPECT_EQ(run->h.log().count(eng::log::Level::error), 0u);
}

TEST_F(SaveTest, ASecondLoaderDoesNotThrowAwayUnsavedValues) {
    save_test::GameRun& r = Boot();
    Save::SetInt("unsaved", 9);
    auto& table = *r.loader->singletonSOTable;
    // Attached unstarted so that its table can be set before the commit brings it to life. It
    // shares the first loader's table, and loading the store again from disk would lose the 9,
    // which has not been written.
    auto& o = r.h.world().create_object_deferred("LaterLoader", nullptr, true);
    auto& dup = static_cast<Tarnwick::Utils::SingletonSOLoader&>(
        o.attach_unstarted(std::make_unique<Tarnwick::Utils::SingletonSOLoader>()));
    dup.singletonSOTable = &table;
    r.h.world().commit({&o});
    r.h.step();
    EXPECT_EQ(Save::GetInt("unsaved"), 9);
}

TEST_F(SaveTest, ReadableFormRoundTripsOutsideTheGame) {
    save_test::GameRun& r = Boot();
    auto& store = r.store();
    store.useReadableSaves = true;  // as a tool would, without the game's wake-up
    store.SetStringLocal("k", "v\"quoted\"");
    ASSERT_TRUE(store.Write());
    EXPECT_EQ(files::read_all_text(SavePath()), eng::nrbf::to_readable_json({{"k", "v\"quoted\""}}));
    // Emptied so that the value checked below can come from nowhere but the file. Its quotation
    // marks also test the escaping both ways.
    store.saveDict.Clear();
    store.Load();
    EXPECT_EQ(store.GetStringLocal("k"), "v\"quoted\"");
}

TEST_F(SaveTest, SerializableStrDictOfAnEmptyTableHasAnEmptyArray) {
    const Tarnwick::Utils::SerializableStrDict dict{Tarnwick::SaveSystem::SaveTable{}};
    // An empty table and no table stay distinct: the first gives a present but empty array and
    // converts back to an empty table, while a default-made dictionary converts to nothing.
    ASSERT_TRUE(dict.Pairs.has_value());
    EXPECT_TRUE(dict.Pairs->empty());
    const auto table = dict.ToDict();
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->Count(), 0u);
    EXPECT_FALSE(Tarnwick::Utils::SerializableStrDict{}.ToDict().has_value());
}

}  // namespace
