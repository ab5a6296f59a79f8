/*
 * Puts raw SDL events into SDL's queue and checks what an offscreen window's pump_events returns
 * for them: keys, pointer and touch positions, focus, quit and resize. The fixture opens a 320 by
 * 240 window for each of its tests, empties the queue and keeps the SDL window id that the built
 * events carry. The resize test also draws and reads a frame back, and the last test opens its own
 * window without the fixture.
 */
#include "engine/window/window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/window/renderer.h"
#include "engine/window/screenshot.h"
#include "offscreen_window.h"

namespace {

using eng::window::Event;
using eng::window::EventType;
using eng::window::Key;

class WindowEvents : public testing::Test {
protected:
    void SetUp() override {
        window_ = wk_test::open_offscreen_window(320, 240);
        ASSERT_NE(window_, nullptr);
        window_->pump_events();  // whatever the driver queued on opening
        // The id is taken from the window whose GL context is current, so it can be read only
        // after the window is open.
        id_ = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    }

    /// Pushes one raw event and returns what the window reports for it.
    std::vector<Event> report(SDL_Event raw) {
        // SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on failure, so only 1 will do.
        EXPECT_EQ(SDL_PushEvent(&raw), 1) << SDL_GetError();
        return window_->pump_events();
    }

    // Sets the scancode and not the layout-dependent sym, so the tests hold only if the window
    // maps keys by their physical position.
    SDL_Event key(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0) const {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = id_;
        e.key.keysym.scancode = scancode;
        e.key.repeat = repeat;
        return e;
    }

    std::unique_ptr<eng::window::Window> window_;
    Uint32 id_ = 0;
};

TEST_F(WindowEvents, KeysArriveByPhysicalPosition) {
    // The last row, F5, shows that a key without a match is still reported, as unknown, and not
    // dropped.
    const struct {
        SDL_Scancode scancode;
        Key key;
        const char* name;
    } cases[] = {
        {SDL_SCANCODE_W, Key::w, "w"},           {SDL_SCANCODE_A, Key::a, "a"},
        {SDL_SCANCODE_Z, Key::z, "z"},           {SDL_SCANCODE_0, Key::digit_0, "digit_0"},
        {SDL_SCANCODE_1, Key::digit_1, "digit_1"}, {SDL_SCANCODE_9, Key::digit_9, "digit_9"},
        {SDL_SCANCODE_LEFT, Key::left, "left"},  {SDL_SCANCODE_ESCAPE, Key::escape, "escape"},
        {SDL_SCANCODE_SPACE, Key::space, "space"}, {SDL_SCANCODE_F5, Key::unknown, "unknown"},
    };
    for (const auto& c : cases) {
        const auto down = report(key(SDL_KEYDOWN, c.scancode));
        ASSERT_EQ(down.size(), 1u) << c.name;
        EXPECT_EQ(down[0].type, EventType::key_down);
        EXPECT_EQ(down[0].key, c.key) << c.name;
        EXPECT_EQ(key_name(down[0].key), c.name);
        const auto up = report(key(SDL_KEYUP, c.scancode));
        ASSERT_EQ(up.size(), 1u);
        EXPECT_EQ(up[0].type, EventType::key_up);
        EXPECT_EQ(up[0].key, c.key);
    }
    EXPECT_TRUE(report(key(SDL_KEYDOWN, SDL_SCANCODE_D, 1)).at(0).repeat);
}

TEST_F(WindowEvents, PointerPositionsCountFromTheBottomLeft) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.windowID = id_;
    press.button.button = SDL_BUTTON_RIGHT;
    press.button.x = 10;
    press.button.y = 20;
    const auto down = report(press);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].type, EventType::mouse_down);
    EXPECT_EQ(down[0].button, eng::window::MouseButton::right);
    // Positions name the pixel's centre: x 10 gives 10.5, and y 20 from the top gives 240 - 20.5 =
    // 219.5 from the bottom.
    EXPECT_EQ(down[0].position, glm::vec2(10.5f, 240.0f - 20.5f));

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = id_;
    motion.motion.x = 0;
    motion.motion.y = 239;
    motion.motion.xrel = 3;
    motion.motion.yrel = 4;
    const auto moved = report(motion);
    ASSERT_EQ(moved.size(), 1u);
    // The bottom left pixel: row 239 from the top gives 240 - 239.5 = 0.5.
    EXPECT_EQ(moved[0].position, glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(moved[0].delta, glm::vec2(3.0f, -4.0f)) << "moving down the screen is negative y";

    // A mouse event the system made from a touch is dropped; the touch itself is reported.
    SDL_Event from_touch = press;
    from_touch.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_TRUE(report(from_touch).empty());

    SDL_Event finger{};
    finger.type = SDL_FINGERMOTION;
    finger.tfinger.windowID = id_;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.75f;
    finger.tfinger.dx = 0.1f;
    finger.tfinger.dy = 0.2f;
    const auto touched = report(finger);
    ASSERT_EQ(touched.size(), 1u);
    EXPECT_EQ(touched[0].type, EventType::finger_motion);
    EXPECT_EQ(touched[0].finger, 7);
    // Touch positions stay in SDL's 0 to 1 range and only y is flipped: 0.75 from the top is 1 -
    // 0.75 = 0.25 from the bottom, and a dy of 0.2 becomes -0.2.
    EXPECT_EQ(touched[0].position, glm::vec2(0.25f, 0.25f));
    EXPECT_EQ(touched[0].delta, glm::vec2(0.1f, -0.2f));
}

TEST_F(WindowEvents, WindowStateEventsAndOrderAreKept) {
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = id_;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_Event other_window = focus;
    // An event with another window's id must be left out, so three pushed events give two reported
    // ones, still in the order they were pushed.
    other_window.window.windowID = id_ + 1000;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    for (SDL_Event* e : {&focus, &other_window, &quit}) {
        ASSERT_EQ(SDL_PushEvent(e), 1);
    }
    const auto events = window_->pump_events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, EventType::focus_lost);
    EXPECT_EQ(events[1].type, EventType::quit);
    EXPECT_TRUE(window_->pump_events().empty()) << "each pump reports only new events";
}

TEST_F(WindowEvents, ResizeIsReportedAndFramesFollowTheNewSize) {
    eng::window::Renderer renderer(*window_);
    // Draws once at the old size, so that the later frame shows the renderer following a change
    // and not just its starting size.
    renderer.begin_frame(glm::vec4(1.0f), eng::window::Camera{});
    renderer.end_frame();
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 160, 100);
    const auto events = window_->pump_events();
    ASSERT_FALSE(events.empty());
    // Other window events may come before the resize, so only the last one is checked.
    EXPECT_EQ(events.back().type, EventType::resized);
    EXPECT_EQ(events.back().size, glm::ivec2(160, 100));
    EXPECT_EQ(window_->drawable_size(), glm::ivec2(160, 100));
    renderer.begin_frame(glm::vec4(0.0f, 0.0f, 1.0f, 1.0f), eng::window::Camera{});
    renderer.end_frame();
    const eng::window::Image frame = capture_frame(*window_);
    EXPECT_EQ(frame.width, 160);
    EXPECT_EQ(frame.height, 100);
    // The pixel with the highest indices is blue, so the clear reaches the last column and row of
    // the new size.
    EXPECT_EQ(frame.pixel(159, 99), glm::u8vec4(0, 0, 255, 255));
}

TEST(Window, OffscreenWindowReportsItsDrawableSizeAndRefusesASecond) {
    const auto window = wk_test::open_offscreen_window(200, 150);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->is_offscreen());
    EXPECT_EQ(window->drawable_size(), glm::ivec2(200, 150));
    EXPECT_FALSE(window->gl_renderer().empty());
    // The first window is still alive here, which is what makes the second constructor throw.
    EXPECT_THROW(eng::window::Window second(eng::window::WindowSettings{
                     .mode = eng::window::WindowMode::offscreen}),
                 eng::window::Error);
}

}  // namespace
