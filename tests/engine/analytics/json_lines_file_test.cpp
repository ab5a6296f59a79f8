/*
 * Tests the writer that appends analytics events to a file as lines of JSON: the exact text, what
 * a killed process leaves behind, torn and unwritable files, and the scene component that writes
 * to the data folder. Each test works in its own temporary folder and reads the file back through
 * `lines`, which separates complete lines from an unfinished tail. Spaces before a line or at the
 * end of the file are accepted as padding, since a line must not cross a page boundary.
 */
#include "engine/analytics/json_lines_file.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/analytics/local_file_sink.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/testing/harness.h"

namespace {

namespace fs = std::filesystem;
using namespace eng::analytics;

class JsonLines : public testing::Test {
protected:
    JsonLines() {
        // The process id separates test runs going on at once, the test name separates tests
        // within one run.
        dir = fs::temp_directory_path() / ("wk-analytics-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        // `sub` is not created here, so a writer opened on this path has to make the folder
        // itself.
        path = (dir / "sub" / "analytics.jsonl").string();
    }
    ~JsonLines() override { fs::remove_all(dir); }

    /// The complete lines of the file, and what follows the last newline.
    std::vector<std::string> lines(std::string* tail = nullptr) const {
        const std::string text = eng::files::read_all_text(path);
        std::vector<std::string> out;
        std::size_t from = 0;
        for (std::size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
            out.push_back(text.substr(from, nl - from));
        // `from` now stands just past the last newline: "a\nb" gives the line "a" and the tail
        // "b", and a text ending in a newline gives an empty tail.
        if (tail) *tail = text.substr(from);
        return out;
    }

    fs::path dir;
    std::string path;
};

TEST_F(JsonLines, EachEventIsOneJsonObjectLineWithTimeNameAndParams) {
    {
        JsonLinesFile file(path);
        add_sink(file);
        start();
        send("coins", {{"amount", 25}, {"currency", "Coins"}, {"rate", 1.5}, {"first", true}});
        end();
        remove_sink(file);
    }
    const auto got = lines();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], R"({"t":0.0,"event":"session_start","params":{}})");
    EXPECT_EQ(got[1], R"({"t":0.0,"event":"coins","params":{"amount":25,"currency":"Coins","rate":1.5,"first":true}})");
    EXPECT_EQ(got[2], R"({"t":0.0,"event":"session_end","params":{}})");
    JsonLinesFile again(path);  // appends, never truncates
    again.send({2.5, "more", {}});
    // `again` is still open here, so a line has to be in the file once send returns, without
    // waiting for the writer to close.
    EXPECT_EQ(lines().size(), 4u);
    EXPECT_EQ(lines().back(), R"({"t":2.5,"event":"more","params":{}})");
}

// Lines are written by hand into a kept buffer: each must be the text the JSON library writes for
// the same values (numbers, escapes, non-ASCII text), and a name given twice keeps its first place
// with the last value.
TEST_F(JsonLines, LinesAreTheTextTheJsonLibraryWritesForTheSameValues) {
    using Json = nlohmann::ordered_json;
    struct Case {
        double time;
        std::string name;
        std::vector<Param> params;
    };
    // The numbers cover a negative zero, both ends of exponent notation and long fractions.
    // -9007199254740993 is -(2^53 + 1), which a double cannot hold, so an integer must be written
    // without passing through one.
    const std::vector<Case> records = {
        {0.1, "numbers", {{"a", 3.0}, {"b", -0.0}, {"c", 1e20}, {"d", 1.5e-7}, {"e", 123456789012345678.0},
                          {"f", 2.0 / 3.0}, {"g", std::int64_t{-9007199254740993}}, {"h", 1e16}, {"i", 0.001}}},
        {1e-5, "text", {{"quote\"back\\slash", "tab\tnew\nline\rform\fbell\b\x01\x1f\x7f"},
                        {"unicode", "Wolle \xc3\xa4 \xe2\x82\xac \xf0\x9f\x90\x91"}, {"empty", ""}}},
        {120.25, "twice", {{"x", 1}, {"y", false}, {"x", "last"}}},
        {3600.0, "bad text", {{"k", std::string("a\xff" "b")}}},
    };
    {
        JsonLinesFile file(path);
        for (const Case& r : records) file.send({r.time, r.name, r.params});
    }
    const auto got = lines();
    ASSERT_EQ(got.size(), records.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        const std::string line = got[i].substr(got[i].find_first_not_of(' '));
        const Json parsed = Json::parse(line);
        // Parsed and dumped again without indentation, the line must come back byte for byte.
        EXPECT_EQ(line, parsed.dump(-1, ' ', false, Json::error_handler_t::replace)) << records[i].name;
    }
    EXPECT_EQ(got[2], R"({"t":120.25,"event":"twice","params":{"x":"last","y":false}})");
    // 0xff cannot occur in UTF-8 and is replaced by U+FFFD, the bytes ef bf bd. The literal is
    // split before "b" because b is a hex digit and would be read as part of the escape.
    EXPECT_EQ(got[3], "{\"t\":3600.0,\"event\":\"bad text\",\"params\":{\"k\":\"a\xef\xbf\xbd" "b\"}}");
}

TEST_F(JsonLines, AKillWhileWritingNeverLeavesAHalfLine) {
    // Lines of about 1.5 KiB, so that many would cross a page boundary of the file. The file is
    // checked after every kill, before the next writer opens (and would repair) it.
    const std::string filler(1500, 'x');
    // Lines checked in earlier rounds are skipped, which works because the file only grows from
    // one writer to the next.
    std::size_t seen = 0;
    for (int round = 0; round < 24; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child loops until it is killed, so it never returns into the test framework.
            JsonLinesFile file(path);
            for (long i = 0;; ++i)
                file.send({static_cast<double>(i), "filler", std::vector<Param>{{"text", filler}, {"i", static_cast<std::int64_t>(i)}}});
        }
        // The product is taken modulo 9 first, so the delays run from 2 to 10 ms: 2, 9, 7, 5 and
        // so on, with all nine values used in nine rounds.
        std::this_thread::sleep_for(std::chrono::milliseconds(2 + 7 * round % 9));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        // An early kill can strike before the child has created the file.
        if (!fs::exists(path)) continue;
        std::string tail;
        const auto got = lines(&tail);
        for (std::size_t i = seen; i < got.size(); ++i) {
            // With exceptions turned off, a bad line yields a discarded value, and the failure can
            // name the round and the line.
            const auto j = nlohmann::json::parse(got[i], nullptr, false);
            ASSERT_FALSE(j.is_discarded()) << "round " << round << ", a line that does not parse: " << got[i].substr(0, 60);
            ASSERT_EQ(j["params"]["text"], filler);
            EXPECT_LE(got[i].size() + 1, JsonLinesFile::page) << "no line crosses a page boundary";
        }
        // Spaces alone are allowed: a kill may fall between the padding and the line that was to
        // follow it.
        ASSERT_EQ(tail.find_first_not_of(' '), std::string::npos) << "round " << round << ": a half line";
        seen = got.size();
    }
    EXPECT_GT(seen, 24u);
}

TEST_F(JsonLines, ATornTailIsCutOffWhenTheFileIsOpenedAndOverlongLinesAreRefused) {
    eng::files::create_folders(eng::files::parent_folder(path));
    // The second line breaks off after 10 bytes, the count the warning must give.
    eng::files::write_all_text(path, "{\"t\":1,\"event\":\"ok\",\"params\":{}}\n{\"t\":2,\"ev");
    eng::log::Capture log;
    {
        JsonLinesFile file(path);
        file.send({3, "next", {}});
        // 5000 characters exceed the limit of 4096, so this line could not stay within one page;
        // it is refused and the file keeps its two lines.
        const std::vector<Param> huge{{"text", std::string(5000, 'y')}};
        file.send({4, "huge", huge});
    }
    const auto got = lines();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], R"({"t":3.0,"event":"next","params":{}})");
    EXPECT_TRUE(log.contains("ended in a torn line (10 bytes); it was cut off", eng::log::Level::warning));
    EXPECT_TRUE(log.contains("longer than 4096 and was not recorded", eng::log::Level::error));
}

TEST_F(JsonLines, AFileThatCannotBeWrittenIsLoggedOnceAndEventsAreDropped) {
    eng::files::create_folders(dir.string());
    // A plain file takes the name of the folder, so the path below it cannot be created.
    eng::files::write_all_text((dir / "sub").string(), "a file where the folder should be");
    eng::log::Capture log;
    JsonLinesFile file(path);
    EXPECT_FALSE(file.open());
    file.send({1, "a", {}});
    file.send({2, "b", {}});
    // The failed opening and the two dropped events share a single error.
    EXPECT_EQ(log.count(eng::log::Level::error), 1u);
    EXPECT_TRUE(log.contains("events are not recorded there", eng::log::Level::error));
}

TEST_F(JsonLines, TheSceneComponentWritesToTheDataFolderWhileEnabled) {
    eng::set_persistent_data_path(dir.string());
    {
        eng::testing::Harness h{0.25};
        auto& sink = h.world().create_object("Analytics").add_component<LocalFileSink>();
        // Adding the component is enough to start the session, which writes the first of the three
        // lines.
        EXPECT_TRUE(in_session());
        // Four steps of 0.25 s give the time 1.0 expected for "played".
        h.step(4);
        send("played", {{"seconds", 1}});
        // Disabling ends the session and writes its closing line, so "unheard" must not reach the
        // file.
        sink.set_enabled(false);
        EXPECT_FALSE(in_session());
        send("unheard");
    }
    // The data path is global and would otherwise still point into this test's folder afterwards.
    eng::set_persistent_data_path("");
    // The component writes directly into the data folder, not into `sub`, so `lines` is pointed
    // there.
    path = (dir / "analytics.jsonl").string();
    const auto got = lines();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1], R"({"t":1.0,"event":"played","params":{"seconds":1}})");
    EXPECT_NE(got[2].find("session_end"), std::string::npos);
}

}  // namespace
