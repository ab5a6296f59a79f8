/*
 * Runs the game as a command, once to record a bot's play and then to replay that record, and
 * judges the result by exit code and printed text. The Replay fixture makes one record for its
 * whole suite; its tests read it and write altered copies into folders of their own, so the shared
 * file stays as recorded. The expected codes are 0 for a full match, 6 for a minute whose hash
 * differs, and 4 for a record that can't be read or options that contradict each other. The last
 * test needs no recording and writes its own broken files.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/app.h"
#include "support/run_command.h"
#include "app/options.h"

namespace {

namespace fs = std::filesystem;

using Outcome = test_support::CommandOutcome;
using test_support::run_command;

// A file that can't be opened reads as an empty string; the failure then shows up in the caller's
// checks.
std::string read(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Per process: the test cases run as processes of their own, side by side, each recording its own run.
fs::path folder(const char* name) {
    // The process id makes the name unique among running processes, for example replay_bot-4123.
    // Ids are reused over time, so leftovers under the same name are removed first.
    const fs::path p = fs::path(testing::TempDir()) / (std::string(name) + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// One recorded bot run, shared: a farm that already holds a save, played three game minutes.
class Replay : public ::testing::Test {
  protected:
    // Runs once before the suite's first test, since recording is the slow part. Both commands use
    // the same data folder: the first leaves a save behind and the second continues from it while
    // recording. The second run's three minutes are what the tests below count on.
    static void SetUpTestSuite() {
        const fs::path dir = folder("replay_bot");
        data_ = new fs::path(dir / "farm");
        record_ = new fs::path(dir / "bot.rec");
        // A farm with a past: the record must carry the save and preferences it starts from.
        const Outcome first =
            run_command({"--headless", "--autoplay", "--minutes", "1", "--data-dir", data_->string()});
        ASSERT_EQ(first.code, 0) << first.err;
        const Outcome rec = run_command({"--headless", "--autoplay", "--minutes", "3", "--seed", "7",
                                         "--data-dir", data_->string(), "--record", record_->string()});
        ASSERT_EQ(rec.code, 0) << rec.err;
    }
    static void TearDownTestSuite() {
        delete data_;
        delete record_;
    }
    // Held by pointer so that the paths are created in SetUpTestSuite and freed in
    // TearDownTestSuite, not during static initialisation.
    static fs::path* data_;
    static fs::path* record_;
};
fs::path* Replay::data_ = nullptr;
fs::path* Replay::record_ = nullptr;

TEST_F(Replay, ABotRunPlayedBackReproducesEveryMinuteHashWithoutTouchingTheFarm) {
    const std::string text = read(*record_);
    EXPECT_NE(text.find(R"("in":"pointer_down")"), std::string::npos) << "the bot's touches are recorded";
    EXPECT_NE(text.find(R"("minute":3)"), std::string::npos);
    // Taken before the replay, to be compared with the file afterwards.
    const std::string save = read(*data_ / "SaveGame.json");
    const Outcome r = run_command({"--replay", record_->string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("every one of its 3 minute hashes reproduced"), std::string::npos) << r.out << r.err;
    EXPECT_EQ(read(*data_ / "SaveGame.json"), save) << "a replay plays in a folder of its own";
}

TEST_F(Replay, TheFirstMinuteWhoseStateDiffersStopsTheReplayNamingIt) {
    const fs::path dir = folder("replay_changed");
    // A recorded hash changed: minute 2 is named, minute 1 passed.
    {
        std::string text = read(*record_);
        // The minute number comes after the hash on its line, so the search finds the minute, goes
        // back to the start of that line, then forward to its hash. The closing brace in the
        // pattern keeps minute 2 from matching 20 or 21.
        const std::size_t line = text.rfind(R"({"f":)", text.find(R"("minute":2})"));
        const std::size_t at = text.find(R"("hash":")", line);
        ASSERT_NE(at, std::string::npos);
        // The text "hash":" is 8 characters long, so at + 8 is the first hash digit. Replacing 16
        // digits with 16 leaves the rest of the line as it was.
        text.replace(at + 8, 16, "0000000000000000");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the replay opens it.
        std::ofstream(dir / "hash.rec") << text;
    }
    const Outcome h = run_command({"--replay", (dir / "hash.rec").string()});
    EXPECT_EQ(h.code, 6);
    EXPECT_NE(h.err.find("game minute 2 (frame "), std::string::npos) << h.err;
    EXPECT_NE(h.err.find("recorded 0000000000000000"), std::string::npos) << h.err;

    // The bot's touches of the first minute gone: the farm plays differently from then on.
    {
        std::istringstream in(read(*record_));
        std::ofstream out(dir / "input.rec");
        bool first_minute = true;
        for (std::string line; std::getline(in, line);) {
            // The flag drops at the line that closes minute 1, which is itself kept: its recorded
            // hash is what the replay without touches must fail to match.
            if (line.find(R"("minute":1})") != std::string::npos) first_minute = false;
            if (first_minute && line.find(R"("in":"pointer_)") != std::string::npos) continue;
            out << line << "\n";
        }
    }
    const Outcome i = run_command({"--replay", (dir / "input.rec").string()});
    EXPECT_EQ(i.code, 6);
    EXPECT_NE(i.err.find("game minute 1 (frame "), std::string::npos) << i.err;

    // A damaged line in the middle: named with its line number, exit 4.
    {
        std::istringstream in(read(*record_));
        std::ofstream out(dir / "damaged.rec");
        int n = 0;
        for (std::string line; std::getline(in, line);)
            out << (++n == 40 ? std::string("{\"f\": 12, \"in\": 7") : line) << "\n";
    }
    const Outcome d = run_command({"--replay", (dir / "damaged.rec").string()});
    EXPECT_EQ(d.code, 4);
    EXPECT_NE(d.err.find((dir / "damaged.rec").string() + ": line 40: "), std::string::npos) << d.err;
}

TEST(ReplayOptions, BrokenRecordsAndContradictionsAreClearErrors) {
    const fs::path dir = folder("replay_bad");
    std::ofstream(dir / "empty.rec") << "";
    // Valid JSON, but not a record of this game, unlike the empty file, which has no first line at
    // all.
    std::ofstream(dir / "other.rec") << R"({"record": "something else"})"
                                     << "\n";
    for (const char* name : {"empty.rec", "other.rec"}) {
        const Outcome r = run_command({"--replay", (dir / name).string()});
        EXPECT_EQ(r.code, 4) << name;
        EXPECT_NE(r.err.find((dir / name).string()), std::string::npos) << r.err;
    }
    const Outcome both = run_command(
        {"--headless", "--record", (dir / "a.rec").string(), "--replay", (dir / "other.rec").string()});
    EXPECT_EQ(both.code, 4);
    const Outcome extra = run_command({"--replay", (dir / "other.rec").string(), "--autoplay"});
    EXPECT_EQ(extra.code, 4);
    // other.rec is a bad record too, so the message is checked as well as the code: it shows that
    // the clash of options is what was reported.
    EXPECT_NE(extra.err.find("--replay plays the record's own"), std::string::npos) << extra.err;
}

}  // namespace
