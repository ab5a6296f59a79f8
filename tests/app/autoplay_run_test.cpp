// Headless autoplay runs of the default farm: the report, repeatability, and the farm carried
// from run to run through the data folder.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/options.h"
#include "app/save_folder.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Outcome {
    int code;
    std::string out, err;
    json report;
};

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One headless autoplay run of `minutes` game minutes from the data folder `dir`.
Outcome Play(const std::string& dir, double minutes, std::uint64_t seed, bool reset = false) {
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.minutes = minutes;
    o.seed = seed;
    o.data_dir = dir;
    o.reset = reset;
    o.report = dir + "/report.json";
    o.plot = dir + "/plot.svg";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Outcome r{app::run(o), "", "", {}};
    r.out = testing::internal::GetCapturedStdout();
    r.err = testing::internal::GetCapturedStderr();
    if (r.code == 0) r.report = json::parse(ReadText(o.report));
    return r;
}

TEST(AutoplayRun, TheReportHoldsEveryCounterAndATimelineOfFirstsInGameTimeOrder) {
    test_support::TempFolder dir;
    const Outcome r = Play(dir.path(), 2.0, 1);
    ASSERT_EQ(r.code, 0) << r.err;
    const json& j = r.report;
    for (const char* key : {"seed", "game_seconds", "frames", "wall_seconds", "sheep_queued", "sheep_sheared",
                            "customers_served", "coins_earned", "coins_spent", "coins_balance", "tiles_bought",
                            "upgrades_bought", "real_time_factor", "timeline"})
        EXPECT_TRUE(j.contains(key)) << key;
    for (const char* colour : {"white", "black", "purple"}) EXPECT_TRUE(j["wool_produced"].contains(colour)) << colour;
    EXPECT_EQ(j["seed"], 1);
    EXPECT_NEAR(j["game_seconds"].get<double>(), 120.0, 0.05);
    EXPECT_EQ(j["frames"], 3600);
    EXPECT_GT(j["real_time_factor"].get<double>(), 0.0);
    EXPECT_EQ(j["coins_balance"].get<long long>(), j["coins_earned"].get<long long>() - j["coins_spent"].get<long long>());

    // Two minutes are enough for the bot to bring sheep in and have them sheared. The first queue
    // ends at the shearing machine and is still the queue in use, so the machine pulled them in.
    EXPECT_GE(j["sheep_queued"].get<int>(), 1) << r.out;
    EXPECT_EQ(j["end"]["levels"]["SheepQueue"], 0);
    EXPECT_GE(j["sheep_sheared"].get<int>(), 1) << r.out;
    EXPECT_LE(j["sheep_sheared"].get<int>(), j["sheep_queued"].get<int>());
    double last = 0;
    std::vector<std::string> events;
    for (const json& m : j["timeline"]) {
        ASSERT_TRUE(m.contains("t") && m.contains("event") && m.contains("detail")) << m.dump();
        EXPECT_GE(m["t"].get<double>(), last);
        last = m["t"].get<double>();
        events.push_back(m["event"]);
    }
    EXPECT_EQ(std::count(events.begin(), events.end(), "first_sheep_queued"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "tile_bought"), j["tiles_bought"].get<int>());
    EXPECT_NE(r.out.find("sheep queued"), std::string::npos) << r.out;

    const std::string svg = ReadText(fs::path(dir.path()) / "plot.svg");
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("wool produced"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

TEST(AutoplayRun, ANewFarmPassesTheSplashAndTapToPlayStartsTheLevelOnceAndStoresTheLevelKeys) {
    test_support::TempFolder dir;
    const Outcome r = Play(dir.path(), 2.0, 1);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.report["levels_started"], 1);
    const json prefs = json::parse(ReadText(fs::path(dir.path()) / "prefs.json"));
    for (const char* key : {"Tarnwick.Levels.LevelNumber", "Tarnwick.Levels.LevelNumberInChapter",
                            "Tarnwick.Levels.ChapterNumber", "Tarnwick.Levels.ChapterNumberInList"})
        EXPECT_EQ(prefs["int"].value(key, -1), 0) << key;
    // The level starts with the bot's tap, a few seconds in, after the splash.
    double startedAt = -1;
    for (const json& m : r.report["timeline"])
        if (m["event"] == "level_started") startedAt = m["t"].get<double>();
    EXPECT_GT(startedAt, 2.0);
    EXPECT_LT(startedAt, 6.0);
}

TEST(AutoplayRun, TwentyMinutesOfANewFarmQueueShearServeAndBuyAndTheCountersAgree) {
    test_support::TempFolder dir;
    const Outcome r = Play(dir.path(), 20.0, 1);
    ASSERT_EQ(r.code, 0) << r.err;
    const json& j = r.report;
    EXPECT_GE(j["sheep_queued"].get<int>(), 8);
    EXPECT_GE(j["sheep_sheared"].get<int>(), 8);
    EXPECT_GE(j["customers_served"].get<int>(), 1);
    EXPECT_GE(j["tiles_bought"].get<int>(), 1);
    EXPECT_GE(j["coins_spent"].get<long long>(), 1);
    // The bot bought the longer queue, so the shearers took over from the machine.
    EXPECT_GE(j["end"]["levels"]["SheepQueue"].get<int>(), 1);
    // Sheep are shorn only after the queue, each once. A shearer makes one unit of wool of each;
    // the machine makes white wool from the treadmill's energy rather than from the sheep.
    EXPECT_LE(j["sheep_sheared"].get<int>(), j["sheep_queued"].get<int>());
    long long wool = 0;
    for (const char* colour : {"white", "black", "purple"}) wool += j["wool_produced"][colour].get<long long>();
    EXPECT_GE(wool, j["sheep_sheared"].get<long long>() - 6);  // a few still with a shearer or flying
    double firstSheared = -1, firstQueued = -1, firstTile = -1;
    for (const json& m : j["timeline"]) {
        if (m["event"] == "first_sheep_queued") firstQueued = m["t"].get<double>();
        if (m["event"] == "first_sheep_sheared") firstSheared = m["t"].get<double>();
        if (m["event"] == "first_tile_bought") firstTile = m["t"].get<double>();
    }
    EXPECT_GE(firstSheared, firstQueued);
    EXPECT_GE(firstQueued, 0.0);
    // A first tile within the first few minutes.
    EXPECT_GT(firstTile, 0.0);
    EXPECT_LT(firstTile, 300.0);
    // Pads shown only once their tile is built (the helpers' yard) ask their price then: the
    // report's first snapshot, taken while they were hidden, must not have fixed it at 0.
    bool yard = false;
    for (const json& m : j["timeline"])
        yard = yard || (m["event"] == "tile_bought" && m["detail"] == "TileYardWest");
    ASSERT_TRUE(yard) << "the helpers' yard is bought within 20 minutes";
    for (const char* pad : {"HelperBasketPad price", "MoreHelpersPad price"}) {
        EXPECT_GT(j["end"]["levels"].value(pad, 0), 0) << pad;
    }
}

TEST(AutoplayRun, TheSameSeedAndDataGiveTheSameReport) {
    test_support::TempFolder a, b;
    Outcome first = Play(a.path(), 1.0, 7);
    Outcome second = Play(b.path(), 1.0, 7);
    ASSERT_EQ(first.code, 0) << first.err;
    ASSERT_EQ(second.code, 0) << second.err;
    for (json* j : {&first.report, &second.report}) {
        j->erase("wall_seconds");
        j->erase("real_time_factor");
    }
    EXPECT_EQ(first.report, second.report);
}

TEST(AutoplayRun, ASecondRunCarriesOnWithTheCoinsTilesAndLevelsTheFirstSaved) {
    test_support::TempFolder dir;
    const Outcome first = Play(dir.path(), 2.0, 1);
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_TRUE(fs::exists(fs::path(dir.path()) / "SaveGame.json"));
    EXPECT_TRUE(fs::exists(fs::path(dir.path()) / "prefs.json"));
    const Outcome second = Play(dir.path(), 2.0, 1);
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(second.report["start"], first.report["end"]);
    // A run that carries on is not a new farm: it does not start where a new one does.
    const Outcome fresh = Play(dir.path(), 0.1, 1, /*reset=*/true);
    ASSERT_EQ(fresh.code, 0) << fresh.err;
    EXPECT_NE(second.report["end"], fresh.report["start"]);
}

TEST(AutoplayRun, ResetRemovesOnlyTheSaveAndThePreferencesAndStartsANewFarm) {
    test_support::TempFolder dir, fresh;
    const Outcome newFarm = Play(fresh.path(), 0.1, 1);
    ASSERT_EQ(newFarm.code, 0) << newFarm.err;
    ASSERT_EQ(Play(dir.path(), 1.0, 1).code, 0);
    std::ofstream(dir.file("notes.txt")) << "keep me";

    const Outcome r = Play(dir.path(), 0.1, 1, /*reset=*/true);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("removed " + dir.file("SaveGame.json")), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("removed " + dir.file("prefs.json")), std::string::npos) << r.out;
    EXPECT_EQ(r.report["start"], newFarm.report["start"]);
    EXPECT_EQ(ReadText(dir.file("notes.txt")), "keep me");
    EXPECT_TRUE(fs::exists(dir.file("SaveGame.json")));  // saved again at the end
}

TEST(AutoplayRun, ACorruptSaveIsKeptAsideNamedAndANewFarmStarts) {
    test_support::TempFolder dir, fresh;
    const Outcome newFarm = Play(fresh.path(), 0.1, 1);
    ASSERT_EQ(newFarm.code, 0) << newFarm.err;
    // Binary junk: the NUL must reach the file, so the bytes are written with their length.
    const std::string junk = std::string("\x00\x01", 2) + " this is not a save";
    std::ofstream(dir.file("SaveGame.json"), std::ios::binary).write(junk.data(), static_cast<std::streamsize>(junk.size()));

    const Outcome r = Play(dir.path(), 0.1, 1);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find(dir.file("SaveGame.json") + " could not be read; it was kept aside as " +
                         dir.file("SaveGame.json.corrupt-")),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("Started anew: the tiles built"), std::string::npos) << r.err;
    // The level flow stores its counters before the farm reads its save: only they were kept.
    EXPECT_EQ(r.err.find("Coins"), std::string::npos) << r.err;
    EXPECT_EQ(r.report["start"], newFarm.report["start"]);
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("SaveGame.json.corrupt-", 0) == 0) {
            ++aside;
            EXPECT_NE(ReadText(e.path()).find("this is not a save"), std::string::npos);
        }
    EXPECT_EQ(aside, 1);
    // The new save reads back: the next run says nothing of it.
    const Outcome next = Play(dir.path(), 0.1, 1);
    ASSERT_EQ(next.code, 0) << next.err;
    EXPECT_EQ(next.err.find("could not be read"), std::string::npos) << next.err;

    // Balances and levels live in the preference store: the message says they were kept.
    std::ofstream(dir.file("prefs.json"))
        << R"({"version": 1, "int": {"Bank_Coins": 12, "Tarnwick.Upgrade.LevelSalesPrice": 1, "Tarnwick.Tutorials.IsDone": 9},
               "float": {}, "string": {}})";
    std::ofstream(dir.file("SaveGame.json"), std::ios::binary).write(junk.data(), static_cast<std::streamsize>(junk.size()));
    const Outcome kept = Play(dir.path(), 0.1, 1);
    ASSERT_EQ(kept.code, 0) << kept.err;
    EXPECT_NE(kept.err.find("Kept from prefs.json: Coins 12, the level of SalesPrice (1)"), std::string::npos)
        << kept.err;
    EXPECT_EQ(kept.report["start"]["coins"], 12);
}

// What `f` writes to standard error, read through a pipe: a file size limit does not apply to it.
std::string StderrThroughAPipe(const std::function<void()>& f) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(fds[1], 2);
    ::close(fds[1]);
    std::string text;
    std::thread reader([&] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    });
    f();
    std::fflush(stderr);
    ::dup2(saved, 2);  // the pipe's last writer goes: the reader sees its end
    ::close(saved);
    reader.join();
    ::close(fds[0]);
    return text;
}

TEST(AutoplayRun, AFarmThatCannotBeWrittenAtTheEndExitsFiveSayingSo) {
    test_support::TempFolder dir;
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.minutes = 0.2;
    o.data_dir = dir.path();
    int code = 0;
    Outcome r;
    r.err = StderrThroughAPipe([&] {
        test_support::FileSizeLimit full_disk(64);  // every save and preference write fails
        testing::internal::CaptureStdout();
        code = app::run(o);
        testing::internal::GetCapturedStdout();
    });
    EXPECT_EQ(code, app::exit_not_saved) << r.err;
    EXPECT_NE(r.err.find("the farm could not be saved"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(dir.file("SaveGame.json")), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
}

TEST(AutoplayOptions, BadFlagsAreRefusedNamingTheFlagWithANonZeroExit) {
    test_support::TempFolder dir;
    std::ofstream(dir.file("a-file")) << "x";
    struct Case {
        std::vector<std::string> args;
        std::string says;
        int code;  // CLI11's 105 for a value its check refuses, 4 for options that do not go together
    };
    const Case cases[] = {
        {{"--minutes", "-3"}, "--minutes", 105},
        {{"--minutes", "0"}, "--minutes", 105},
        {{"--minutes", "lots"}, "--minutes", 105},
        {{"--minutes", "nan"}, "--minutes: not a finite number", 105},
        {{"--seconds", "nan"}, "--seconds: not a finite number", 105},
        {{"--report", dir.file("missing/report.json")}, "--report", 4},
        {{"--report", dir.path()}, "is a folder", 4},
        {{"--plot", dir.file("missing/plot.svg")}, "--plot", 4},
        {{"--data-dir", dir.file("a-file")}, "--data-dir", 4},
        {{"--screenshot", "x.png", "--report", dir.file("r.json")}, "--screenshot", 4},
        {{"--frames", "10", "--minutes", "1"}, "--frames and --minutes both give the run's length", 4},
        {{"--frames", "10", "--seconds", "5"}, "--frames and --seconds", 4},
        {{"--seconds", "5", "--minutes", "1"}, "--minutes and --seconds", 4},
        {{"--data-dir", ""}, "--data-dir was given an empty value", 4},
        {{"--report", ""}, "--report was given an empty value", 4},
        {{"--plot", ""}, "--plot was given an empty value", 4},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{"woldkeep", "--headless", "--autoplay"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::vector<char*> raw;
        for (std::string& a : argv) raw.push_back(a.data());
        app::Options o;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const auto code = app::parse_options(static_cast<int>(raw.size()), raw.data(), o);
        const std::string err = testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
        ASSERT_TRUE(code.has_value()) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(*code, c.code) << c.args[0] << " " << c.args[1];
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
}

}  // namespace
