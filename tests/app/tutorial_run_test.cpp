// The default farm's tutorial played by the bot, headless: completed from a new save, resumed at
// its step after a stop, and started afresh on a save from before the tutorial.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/options.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Despite its name, the key holds a step index, not a flag: it equals kStepCount once the tutorial
// is finished.
constexpr const char* kDoneKey = "Tarnwick.Tutorials.IsDone";
constexpr int kStepCount = 9;

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// When the run fails, report and prefs stay null, so callers check code before reading them.
struct Outcome {
    int code = 0;
    std::string err;
    json report, prefs;
};

// Plays the farm inside the test process. Calls with the same dir share its save and preferences,
// which is how a test continues an earlier run; reset true starts afresh. The seed is fixed, and
// the report is written to the same path in dir, so a caller keeps an earlier one through the
// returned Outcome.
Outcome Play(const std::string& dir, double minutes, bool reset) {
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.minutes = minutes;
    o.seed = 1;
    o.data_dir = dir;
    o.reset = reset;
    o.report = dir + "/report.json";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Outcome r;
    r.code = app::run(o);
    // Fetching the text also ends the capture, which must happen before the next Play can start
    // another, even though stdout is not used.
    testing::internal::GetCapturedStdout();
    r.err = testing::internal::GetCapturedStderr();
    if (r.code != 0) return r;
    r.report = json::parse(ReadText(o.report));
    r.prefs = json::parse(ReadText(fs::path(dir) / "prefs.json"));
    return r;
}

int StoredIndex(const json& prefs) {
    // A missing key gives -1, which can't be mistaken for index 0, the first step. The preferences
    // must contain an "int" object, because a const json can't add one on lookup.
    return prefs["int"].value(kDoneKey, -1);
}

TEST(TutorialRun, FromANewSaveTheBotCompletesEveryStepInOrderWithinFiveGameMinutes) {
    test_support::TempFolder dir;
    const Outcome r = Play(dir.path(), 5.0, true);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(StoredIndex(r.prefs), kStepCount);
    const json& steps = r.report["tutorial"];
    ASSERT_EQ(steps.size(), static_cast<std::size_t>(kStepCount)) << steps.dump();
    const char* order[] = {"TutorialDrag",      "TutorialDog",   "TutorialPen",
                           "TutorialTreadmill", "TutorialWool",  "TutorialCustomer",
                           "TutorialSell",      "TutorialCoins", "TutorialTile"};
    double last = 0;
    // Entries are compared by position, so a skipped, repeated or swapped step fails. Times may be
    // equal but must not go back.
    for (int i = 0; i < kStepCount; ++i) {
        EXPECT_EQ(steps[i]["step"], order[i]);
        EXPECT_GE(steps[i]["t"].get<double>(), last);
        last = steps[i]["t"].get<double>();
    }
    // Five game minutes are 300 seconds.
    EXPECT_LE(last, 300.0);
    int done = 0;
    for (const json& m : r.report["timeline"])
        if (m["event"] == "tutorial_done") {
            ++done;
            // The tutorial ends at the moment its last step completes, and the count below
            // requires this event exactly once.
            EXPECT_DOUBLE_EQ(m["t"].get<double>(), last);
        }
    EXPECT_EQ(done, 1);
}

TEST(TutorialRun, ARunStoppedMidTutorialResumesAtTheSameStepAndAFinishedOneNeverShowsAgain) {
    test_support::TempFolder dir;
    const Outcome first = Play(dir.path(), 1.0, true);
    ASSERT_EQ(first.code, 0) << first.err;
    const int index = StoredIndex(first.prefs);
    // One minute must stop the bot partway, past the first step and short of the last, or there
    // would be nothing to resume.
    ASSERT_GT(index, 0);
    ASSERT_LT(index, kStepCount);
    // The last entry is the latest step the first run completed, so the second run must not report
    // it again.
    const std::string stopped = first.report["tutorial"].back()["step"];

    // The second run's first completion is the step the first run stopped in, not an earlier one.
    const Outcome second = Play(dir.path(), 4.0, false);
    ASSERT_EQ(second.code, 0) << second.err;
    const json& steps = second.report["tutorial"];
    ASSERT_FALSE(steps.empty());
    // The report covers the steps completed in this run alone: with a stored index of 3, the
    // second run lists 9 - 3 = 6.
    EXPECT_EQ(steps.size(), static_cast<std::size_t>(kStepCount - index));
    for (const json& s : steps)
        EXPECT_NE(s["step"], stopped);
    EXPECT_EQ(StoredIndex(second.prefs), kStepCount);

    const Outcome third = Play(dir.path(), 0.5, false);
    ASSERT_EQ(third.code, 0) << third.err;
    EXPECT_TRUE(third.report["tutorial"].empty());
    EXPECT_EQ(StoredIndex(third.prefs), kStepCount);
}

TEST(TutorialRun, ASaveFromBeforeTheTutorialStartsItAtTheFirstStep) {
    test_support::TempFolder dir;
    // A real run comes first so that the save holds a farm with progress, which is then kept while
    // the tutorial's keys are removed.
    ASSERT_EQ(Play(dir.path(), 2.0, true).code, 0);
    // Take the tutorial's keys out, as a farm saved before the tutorial existed has none.
    const fs::path file = fs::path(dir.path()) / "prefs.json";
    json prefs = json::parse(ReadText(file));
    // erase returns the iterator after the removed entry, so the loop advances by itself in the
    // other branch alone; doing both would skip an entry.
    for (auto it = prefs["int"].begin(); it != prefs["int"].end();)
        if (it.key() == kDoneKey || it.key().find("_Progress") != std::string::npos)
            it = prefs["int"].erase(it);
        else
            ++it;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << prefs.dump();

    // reset must be false here, or the edited preferences would not be the ones under test.
    const Outcome r = Play(dir.path(), 0.5, false);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_FALSE(r.report["tutorial"].empty());
    EXPECT_EQ(r.report["tutorial"][0]["step"], "TutorialDrag");
    EXPECT_GE(StoredIndex(r.prefs), 1);
}

}  // namespace
