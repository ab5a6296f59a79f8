// A window session of the farm recorded and played back: a player's keys, clicks, drags, the
// scroll wheel and a focus loss go through the window's event queue into an offscreen window while
// the game records, and the headless replay of that record reproduces every minute's hash.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/window/offscreen_window.h"
#include "support/run_command.h"

namespace {

namespace fs = std::filesystem;
using test_support::run_command;

// A small window draws quickly; the session is recorded at whatever frame rate it reaches.
constexpr int kWidth = 270, kHeight = 480;

std::string read(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The last frame the record says the window stepped (its "dt" lines are written as each frame starts).
long long stepped(const fs::path& record) {
    const std::string text = read(record);
    const std::size_t at = text.rfind(R"({"dt":)");
    if (at == std::string::npos) return 0;
    const std::size_t f = text.find(R"("f":)", at);
    return f == std::string::npos ? 0 : std::atoll(text.c_str() + f + 4);
}

// A player at the window: pushes events at given frames of the session, as the record counts them.
class Player {
  public:
    explicit Player(fs::path record) : record_(std::move(record)) {}
    ~Player() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    void play(std::function<void(Player&)> script) {
        thread_ = std::thread([this, script] { script(*this); });
    }
    // Waits until the window has stepped `frame` (false when the session ended first).
    bool at(long long frame) {
        while (!stop_) {
            if (stepped(record_) >= frame) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        return false;
    }
    void key(Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
    void button(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void motion(int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        SDL_PushEvent(&e);
    }
    void wheel(int x, int y, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = dy;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        SDL_PushEvent(&e);
    }
    void focus(bool gained) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&e);
    }
    std::atomic<bool> stop_{false};

  private:
    fs::path record_;
    std::thread thread_;
};

struct ScopedDriver {
    ScopedDriver() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
    ~ScopedDriver() { unsetenv("SDL_VIDEODRIVER"); }
};

TEST(WindowReplay, ARecordedWindowSessionReplaysWithEveryMinuteHashAndATamperedOneNamesItsMinute) {
    const fs::path dir = fs::path(testing::TempDir()) / ("window_replay-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path record = dir / "session.rec";
    ScopedDriver driver;
    // The GL driver loaded once and kept, so the leak checker still sees what it holds at exit.
    ASSERT_TRUE(wk_test::open_offscreen_window());

    Player player(record);
    player.play([](Player& p) {
        long long f = 3;
        // Taps in the middle: through the splash and the tap-to-play screen.
        for (int i = 0; i < 6; ++i) {
            if (!p.at(f)) return;
            p.button(SDL_MOUSEBUTTONDOWN, kWidth / 2, kHeight / 2);
            if (!p.at(f + 2)) return;
            p.button(SDL_MOUSEBUTTONUP, kWidth / 2, kHeight / 2);
            f += 15;
        }
        // On the farm, time runs eight times as fast (developer key 3, three times), so minutes
        // pass quickly.
        for (int i = 0; i < 3; ++i) {
            if (!p.at(f)) return;
            p.key(SDL_KEYDOWN, SDL_SCANCODE_3);
            if (!p.at(f + 1)) return;
            p.key(SDL_KEYUP, SDL_SCANCODE_3);
            f += 3;
        }
        // The herder walks on the keys, then on a drag of the mouse.
        if (!p.at(f)) return;
        p.key(SDL_KEYDOWN, SDL_SCANCODE_D);
        if (!p.at(f + 40)) return;
        p.key(SDL_KEYUP, SDL_SCANCODE_D);
        p.key(SDL_KEYDOWN, SDL_SCANCODE_W);
        if (!p.at(f + 70)) return;
        p.key(SDL_KEYUP, SDL_SCANCODE_W);
        f += 80;
        if (!p.at(f)) return;
        p.button(SDL_MOUSEBUTTONDOWN, 75, 330);
        for (int i = 1; i <= 20; ++i) {
            if (!p.at(f + i)) return;
            p.motion(75 + 3 * i, 330 - 2 * i, 3, -2);
        }
        if (!p.at(f + 60)) return;
        p.button(SDL_MOUSEBUTTONUP, 135, 290);
        p.wheel(kWidth / 2, kHeight / 2, 1);
        f += 70;
        // The window loses focus and gets it back: the game pauses in between.
        if (!p.at(f)) return;
        p.focus(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        p.focus(true);
        if (!p.at(f + 20)) return;
        p.key(SDL_KEYDOWN, SDL_SCANCODE_A);
        if (!p.at(f + 60)) return;
        p.key(SDL_KEYUP, SDL_SCANCODE_A);
    });
    const test_support::CommandOutcome session = run_command(
        {"--frames", "640", "--width", std::to_string(kWidth), "--height", std::to_string(kHeight),
         "--data-dir", (dir / "farm").string(), "--record", record.string()});
    player.stop_ = true;
    ASSERT_EQ(session.code, 0) << session.err;
    ASSERT_NE(session.out.find("in a window (offscreen)"), std::string::npos) << session.out;

    const std::string text = read(record);
    for (const char* input :
         {R"("in":"key_press")", R"("in":"mouse_press")", R"("in":"pointer_down")", R"("in":"pointer_move")",
          R"("in":"pointer_scroll")", R"("in":"application_pause")"})
        EXPECT_NE(text.find(input), std::string::npos) << input << " is in the record";
    ASSERT_NE(text.find(R"("minute":2})"), std::string::npos) << "two game minutes at least: " << session.out;

    const test_support::CommandOutcome replay = run_command({"--replay", record.string()});
    EXPECT_EQ(replay.code, 0) << replay.err;
    EXPECT_NE(replay.out.find("minute hashes reproduced"), std::string::npos) << replay.out << replay.err;
    EXPECT_EQ(replay.out.find("of its 0 minute"), std::string::npos) << replay.out;

    // The second minute's hash changed: the replay stops there, having passed the first.
    std::string tampered = text;
    const std::size_t line = tampered.find(R"("minute":2})");
    const std::size_t hash = tampered.find(R"("hash":")", tampered.rfind('{', line));
    ASSERT_NE(hash, std::string::npos);
    tampered.replace(hash + 8, 16, "0123456789abcdef");
    std::ofstream(dir / "tampered.rec") << tampered;
    const test_support::CommandOutcome t = run_command({"--replay", (dir / "tampered.rec").string()});
    EXPECT_EQ(t.code, 6);
    EXPECT_NE(t.err.find("game minute 2 (frame "), std::string::npos) << t.err;
    EXPECT_NE(t.err.find("recorded 0123456789abcdef"), std::string::npos) << t.err;
}

}  // namespace
