/*
 * Runs the whole application inside the test process and checks what a caller sees: the exit code,
 * the text on both output streams and the files left behind. `run_app` captures the streams around
 * one run, and tests that need prepared input build it in folders of their own under the test's
 * temporary directory. The expected codes separate the outcomes: 0 for a finished run, 2 for bad
 * content, 3 for a picture that cannot be written, 4 for an unusable data folder or contradicting
 * flags. Flags are tested through the parser or a separately started command.
 */
#include "app/app.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/options.h"
#include "engine/window/offscreen_window.h"
#include "engine/window/screenshot.h"
#include "support/run_command.h"

namespace {

namespace fs = std::filesystem;

/// Sets (or with null, removes) an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string before the change, because the pointer from `getenv` may no longer
        // hold the old value after `setenv`. An empty `old_` means the variable did not exist, so
        // the destructor removes it again.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name has to outlive the object; a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

struct Outcome {
    int code;
    std::string out, err;
};

Outcome run_app(const app::Options& options) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = app::run(options);
    // Both captures are ended here on every normal return, since GoogleTest allows only one
    // capture per stream at a time and the next run starts new ones.
    return {code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
}

fs::path fresh_folder(const char* name) {
    // Emptied first, so that files from an earlier test run cannot influence the result.
    const fs::path p = fs::path(testing::TempDir()) / name;
    fs::remove_all(p);
    fs::create_directories(p / "scenes");
    return p;
}

TEST(App, HeadlessDemoRunExitsZero) {
    app::Options o;
    o.scene = "Demo";
    o.headless = true;
    o.frames = 12;
    const Outcome r = run_app(o);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("ran scene 'Demo' headless for 12 frames"), std::string::npos) << r.out;
}

TEST(App, BrokenContentExitsTwoNamingFileAndPath) {
    const fs::path content = fresh_folder("app_broken_content");
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // application reads it.
    std::ofstream(content / "project.json") << R"({"scenes": ["Broken"]})";
    std::ofstream(content / "scenes" / "broken.json") << R"({"scene": "Broken", "objects": [
        {"name": "Crate", "components": [{"type": "Engine.Render.ShapeRenderer", "fields": {"colour": "red"}}]}]})";
    app::Options o;
    o.headless = true;
    o.content_dir = content.string();
    const Outcome r = run_app(o);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("broken.json"), std::string::npos) << r.err;
    // The path counts from 0: the fault is in the first component of the first object, where
    // `colour` holds the text `red`.
    EXPECT_NE(r.err.find("$.objects[0].components[0].fields.colour"), std::string::npos) << r.err;
}

TEST(App, AContentFolderWithoutProjectJsonIsRefusedNamingIt) {
    const fs::path content = fresh_folder("app_no_project");
    std::ofstream(content / "scenes" / "s.json") << R"({"scene": "S", "objects": [{"name": "A", "layer": "NPC"}]})";
    app::Options o;
    o.headless = true;
    o.content_dir = content.string();
    const Outcome r = run_app(o);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find((content / "project.json").string() + ": $: missing"), std::string::npos) << r.err;
}

TEST(App, ADataFolderThatCannotHoldTheFarmExitsFourBeforePlaying) {
    const fs::path root = fresh_folder("app_bad_data_dir");
    std::ofstream(root / "a-file") << "x";
    // Folders stand where the two save files belong, so each path exists but cannot be written as
    // a file. The first case below fails earlier, as its path leads through a regular file.
    fs::create_directories(root / "farm" / "SaveGame.json");
    fs::create_directories(root / "prefs-folder" / "prefs.json");
    const struct {
        fs::path dir;
        const char* says;
    } cases[] = {
        {root / "a-file" / "below", "Not a directory"},
        {root / "farm", "SaveGame.json is not a regular file"},
        {root / "prefs-folder", "prefs.json is not a regular file"},
    };
    for (const auto& c : cases) {
        app::Options o;
        o.scene = "Demo";
        o.headless = true;
        o.frames = 1;
        o.data_dir = c.dir.string();
        const Outcome r = run_app(o);
        EXPECT_EQ(r.code, 4) << c.dir;
        EXPECT_NE(r.err.find("cannot use the data folder " + c.dir.string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // The refusal has to come before play, not after a run whose result could not be stored.
        EXPECT_EQ(r.out.find("ran scene"), std::string::npos) << r.out;
    }
}

TEST(App, AReportAimedAtAPipeIsWrittenIntoItNotReplaced) {
    const fs::path dir = fresh_folder("app_report_pipe");
    const fs::path pipe = dir / "report.json";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    // Opening a pipe to read without blocking succeeds at once, even with no writer yet. Keeping
    // `reader` open also holds the written report in the pipe until it is read below.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);  // so the run's open does not wait
    ASSERT_GE(reader, 0);
    app::Options o;
    o.scene = "Demo";
    o.headless = true;
    o.frames = 3;
    o.data_dir = (dir / "data").string();
    o.report = pipe.string();
    const Outcome r = run_app(o);
    EXPECT_EQ(r.code, 0) << r.err;
    std::string got(65536, '\0');
    const ssize_t n = ::read(reader, got.data(), got.size());
    ::close(reader);
    ASSERT_GT(n, 0);
    got.resize(static_cast<std::size_t>(n));
    EXPECT_NE(got.find("\"frames\": 3"), std::string::npos) << got;
    // Writing a temporary file and renaming it over the target would leave a regular file here.
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST(App, ScreenshotRendersTheDemoOffscreenIntoAPng) {
    // A first window pins the GL driver in memory, so the leak checker still sees its globals after
    // the app's own window is gone.
    ASSERT_NE(wk_test::open_offscreen_window(64, 64), nullptr);
    const fs::path png = fs::path(testing::TempDir()) / "app_demo_screenshot.png";
    // An old picture must not pass for the one this run should write.
    fs::remove(png);
    app::Options o;
    o.scene = "Demo";
    o.screenshot = png.string();
    o.frames = 3;
    o.width = 180;
    o.height = 320;
    const Outcome r = run_app(o);
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    const eng::window::Image image = eng::window::read_png(png);
    EXPECT_EQ(image.width, 180);
    EXPECT_EQ(image.height, 320);
    // The demo's button sits at the bottom centre in its orange: 240 × 80 at 40 above the bottom
    // of the 540 × 960 the canvas is authored for, a third of that here.
    const glm::u8vec4 button = image.pixel_at_screen({90, 25});
    // At a third of the size the button covers x 50 to 130 and about 13 to 40 from the bottom, so
    // (90, 25) lies well inside it. Orange means much red and little blue.
    EXPECT_GT(button.x, 200);
    EXPECT_LT(button.z, 80);

    // The same options with only the target changed, so the exit code 3 comes from the folder that
    // does not exist.
    o.screenshot = (fs::path(testing::TempDir()) / "no_such_folder" / "x.png").string();
    const Outcome bad = run_app(o);
    EXPECT_EQ(bad.code, 3);
    EXPECT_NE(bad.err.find("no_such_folder"), std::string::npos) << bad.err;
}

TEST(App, WithoutADisplayAWindowedRunPlaysAShortAutoplayRunHeadlessAndPrintsItsSummary) {
    // Unsets the X and Wayland displays and any chosen SDL driver, since one of them could still
    // lead to a window. `o.headless` stays unset, so it is the fallback that is tested.
    ScopedEnv display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", nullptr);
    app::Options o;
    o.scene = "Demo";
    o.data_dir = (fs::path(testing::TempDir()) / "app_no_display").string();
    o.frames = 5;
    const Outcome r = run_app(o);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("no display found, so playing headless instead"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("headless for 5 frames"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("sheep queued 0, sheared 0"), std::string::npos) << r.out;
}

// Headless used to win quietly: no picture was written and the run exited 0.
TEST(AppOptions, AScreenshotOfAHeadlessRunIsRefusedNamingBothFlags) {
    const fs::path dir = fs::path(testing::TempDir()) / "app_headless_screenshot";
    // A `farm` folder from an earlier run would make the last check fail.
    fs::remove_all(dir);
    const test_support::CommandOutcome r = test_support::run_command(
        {"--headless", "--screenshot", (dir / "shot.png").string(), "--data-dir", (dir / "farm").string()});
    EXPECT_EQ(r.code, 4);
    EXPECT_NE(r.err.find("--headless and --screenshot contradict"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "farm")) << "refused before the data folder is touched";
}

TEST(AppOptions, WindowSizeFlagsAreParsedAndChecked) {
    const char* good[] = {"woldkeep", "--screenshot", "x.png", "--width", "300", "--height", "200", "--frames", "4"};
    app::Options o;
    // An empty result means that the program may go on; otherwise it holds the exit code to end
    // with. The 9 counts the program name and the eight words after it.
    EXPECT_EQ(app::parse_options(9, const_cast<char**>(good), o), std::nullopt);
    EXPECT_EQ(o.screenshot, "x.png");
    EXPECT_EQ(o.width, 300);
    EXPECT_EQ(o.height, 200);
    EXPECT_EQ(o.frames, 4);
    const char* bad[] = {"woldkeep", "--width", "10"};
    // Keeps the parser's complaint about the width of 10 out of the test's own output.
    testing::internal::CaptureStderr();
    EXPECT_NE(app::parse_options(3, const_cast<char**>(bad), o), std::nullopt);
    testing::internal::GetCapturedStderr();
}

}  // namespace
