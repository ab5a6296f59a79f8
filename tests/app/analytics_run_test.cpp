// The analytics file of a headless farm run: whole lines of JSON, the launch, input, play-time,
// purchase and tile events, counts that agree with the run report, and whole lines after a kill.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/options.h"
#include "support/temp_folder.h"

namespace {

using nlohmann::json;

std::string ReadText(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

app::Options FarmRun(const std::string& dir, double minutes) {
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.minutes = minutes;
    o.seed = 1;
    o.data_dir = dir;
    o.report = dir + "/report.json";
    return o;
}

// Every non-blank line parsed; a line that does not parse fails the test with its number.
std::vector<json> ReadLines(const std::string& path) {
    std::vector<json> out;
    std::istringstream in(ReadText(path));
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        try {
            out.push_back(json::parse(line));
        } catch (const std::exception& e) {
            ADD_FAILURE() << path << " line " << n << " is not JSON: " << e.what() << "\n" << line;
        }
    }
    return out;
}

int CountPrefix(const std::vector<json>& lines, const std::string& prefix) {
    int n = 0;
    for (const json& l : lines)
        if (l["event"].get<std::string>().rfind(prefix, 0) == 0) ++n;
    return n;
}

TEST(AnalyticsRun, TwentyMinutesFromANewSaveWriteTheEventsTheReportCounts) {
    test_support::TempFolder dir;
    app::Options o = FarmRun(dir.path(), 20);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = app::run(o);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(code, 0) << err;
    const json report = json::parse(ReadText(o.report));
    const std::vector<json> lines = ReadLines(dir.file("analytics.jsonl"));
    ASSERT_FALSE(lines.empty());

    double last = 0;
    for (const json& l : lines) {
        ASSERT_TRUE(l.contains("t") && l.contains("event") && l.contains("params")) << l.dump();
        EXPECT_GE(l["t"].get<double>(), last) << l.dump();
        last = l["t"].get<double>();
    }
    EXPECT_LE(last, 20 * 60 + 1.0);
    EXPECT_EQ(lines.front()["event"], "session_start");
    EXPECT_EQ(lines.back()["event"], "session_end");

    // Launch: the first run of an install announces itself once, before the plain launch.
    EXPECT_EQ(CountPrefix(lines, "Quorvane_Initialized"), 1);
    ASSERT_EQ(CountPrefix(lines, "FirstTimeGameLaunched"), 1);
    ASSERT_EQ(CountPrefix(lines, "GameLaunched"), 1);
    int firstTime = -1, launched = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (lines[i]["event"] == "FirstTimeGameLaunched") firstTime = i;
        if (lines[i]["event"] == "GameLaunched") launched = i;
    }
    EXPECT_LT(firstTime, launched);
    EXPECT_EQ(CountPrefix(lines, "FirstPlayerInput"), 1);

    // Play time: 20 minutes cross the buckets 1, 3, 5, 10 and 15 of the install and of the session.
    EXPECT_EQ(CountPrefix(lines, "PlayTimeMilestoneReached : "), 5);
    EXPECT_EQ(CountPrefix(lines, "SessionPlayTimeMilestoneReached : "), 5);
    EXPECT_EQ(CountPrefix(lines, "TarnFPS : ByPlaytime : "), 5);
    for (const json& l : lines) {
        if (l["event"] == "PlayTimeMilestoneReached : 10to15") {
            EXPECT_NEAR(l["t"].get<double>(), 600, 61);
        }
    }

    // Purchases and tiles agree with the report.
    const int tiles = report["tiles_bought"].get<int>();
    const int upgrades = report["upgrades_bought"].get<int>();
    EXPECT_GE(tiles, 1);
    EXPECT_GE(upgrades, 1);
    EXPECT_EQ(CountPrefix(lines, "TotalFieldTiles:") + CountPrefix(lines, "TotalCustomerTiles:"), tiles);
    EXPECT_EQ(CountPrefix(lines, "Upgrade:") + CountPrefix(lines, "MachineLevel:"), upgrades);
    EXPECT_EQ(CountPrefix(lines, "TotalPurchases:"),
              CountPrefix(lines, "Upgrade:") + tiles + CountPrefix(lines, "MachineLevel:"));
    // The purchase counter numbers its events 1, 2, 3 ...
    int n = 0;
    for (const json& l : lines) {
        if (l["event"].get<std::string>().rfind("TotalPurchases:", 0) == 0) {
            EXPECT_EQ(l["event"], "TotalPurchases:" + std::to_string(++n));
        }
    }
    // Each upgrade is reported after its purchase, and its value is the play seconds (counted from
    // the farm's start, a few seconds of splash after the run's).
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string e = lines[i]["event"];
        if (e.rfind("Upgrade:", 0) == 0) {
            ASSERT_GT(i, 0u);
            EXPECT_EQ(lines[i - 1]["event"].get<std::string>().rfind("TotalPurchases:", 0), 0u) << e;
            EXPECT_NEAR(lines[i]["params"]["value"].get<double>(), lines[i]["t"].get<double>() - 3.5, 2.0) << e;
        }
    }
    // Every tutorial step is reported once as it starts, in the order the report saw them done; the
    // first one too, which starts as the farm is created.
    std::vector<std::string> started, done;
    for (const json& l : lines) {
        const std::string e = l["event"];
        if (e.rfind("TutorialStep : ", 0) == 0) started.push_back(e.substr(15));
    }
    for (const json& s : report["tutorial"]) done.push_back(s["step"]);
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(started, done);

    // Coins spent on pads come back as sink resource events.
    int sinks = 0;
    for (const json& l : lines)
        if (l["event"] == "Resource" && l["params"]["flow"] == 2) ++sinks;
    EXPECT_GE(sinks, 1);
    (void)out;
}

TEST(AnalyticsRun, AKillDuringARunLeavesEveryLineWhole) {
    test_support::TempFolder dir;
    const std::string file = dir.file("analytics.jsonl");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::freopen("/dev/null", "w", stdout);
        ::freopen("/dev/null", "w", stderr);
        app::Options o = FarmRun(dir.path(), 120);
        ::_exit(app::run(o));
    }
    // Kill it once it has written a good part of a run (or after a minute at most).
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
        std::error_code ec;
        if (std::filesystem::file_size(file, ec) > 6000 && !ec) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::vector<json> lines = ReadLines(file);
    EXPECT_GE(lines.size(), 3u);
    for (const json& l : lines)
        EXPECT_TRUE(l.contains("event")) << l.dump();
}

}  // namespace
