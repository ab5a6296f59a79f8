// The developer tools of the default farm: each cheat through its key, the console's log and
// commands, and a build without cheats.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "economy/currency.h"
#include "economy/tile.h"
#include "engine/data/asset_database.h"
#include "engine/input/devices.h"
#include "engine/input/keyboard.h"
#include "engine/input/touchscreen.h"
#include "engine/platform/app_info.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/platform/prefs.h"
#include "engine/testing/harness.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/debug_console_model.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "engine/window/offscreen_window.h"
#include "engine/window/scene_view.h"
#include "engine/window/screenshot.h"
#include "foundation/debug_canvas.h"
#include "foundation/hacker_helper.h"
#include "game/wool_color_manager.h"
#include "support/temp_folder.h"

namespace {

using eng::input::Key;

// Runs the default farm with its cheats, console and debug canvas, driven by engine key presses
// or, in the last two tests, by SDL events sent through an offscreen window. The harness and
// database are created inside SetUp, not as plain members, so that the log level and the data
// folder are in place before either exists. Tests compare with values read beforehand, because
// starting coins and tiles come from content data.
struct FarmDevTools : ::testing::Test {
    test_support::TempFolder dir;
    std::unique_ptr<eng::testing::Harness> h;
    std::unique_ptr<eng::AssetDatabase> db;

    void SetUp() override {
        // The cheats report at info level, and tests look for those lines in the log.
        eng::log::set_min_level(eng::log::Level::info);
        eng::set_persistent_data_path(dir.path());
        h = std::make_unique<eng::testing::Harness>();
        db = std::make_unique<eng::AssetDatabase>(h->world());
        db->load_folder(WK_CONTENT_DIR);
        db->install_scene_loader();
        db->build_scene("Farm");
        h->step(3);
    }
    void TearDown() override {
        // The time scale is global to the engine, so a test that stops halfway through the list
        // must not leave the next one running at 8x.
        eng::time::set_time_scale(1);
        h->shutdown();
    }
    // One frame with the key down and one with it up, so pressing the same key again counts as a
    // new press.
    void Press(Key key) {
        eng::input::keyboard().press(key);
        h->step(1);
        eng::input::keyboard().release(key);
        h->step(1);
    }
    /// The farm's debug canvas, shown or hidden.
    Tarnwick::Utils::DebugCanvas* Canvas() {
        Tarnwick::Utils::DebugCanvas* found = nullptr;
        // Goes through the world's objects and passes over empty slots and objects about to be
        // destroyed, so that after a scene reload the old canvas is not returned in place of the
        // new one. If several match, the last wins.
        for (eng::SceneObject* o : h->world().objects())
            if (o && !o->is_pending_destroy())
                if (auto* c = o->get_component<Tarnwick::Utils::DebugCanvas>()) found = c;
        return found;
    }
    int Coins() { return db->get<Tarnwick::Bank::Currency>("coins")->CurrentValue(); }
    // Counts tiles in the Built state only; those in other states are found too but left out.
    int BuiltTiles() {
        std::vector<Tarnwick::ForgewellFramework::Tile*> tiles;
        h->world().find_all(tiles);
        int n = 0;
        for (auto* t : tiles)
            if (t->CurrentState() == Tarnwick::ForgewellFramework::TileState::Built) ++n;
        return n;
    }
};

TEST_F(FarmDevTools, KeyOneAddsAThousandCoinsAndLogsTheCheat) {
    const int before = Coins();
    Press(Key::digit1);
    EXPECT_EQ(Coins(), before + 1000);
    EXPECT_TRUE(h->log().contains("HackHelper: MoreCurrency", eng::log::Level::info));
}

TEST_F(FarmDevTools, KeyTwoUnlocksTheBlackAndPurpleWool) {
    using Tarnwick::Woldkeep::SheepTag;
    using Tarnwick::Woldkeep::WoolColorManager;
    // Purple must be locked at the start, or the check after the key press would prove nothing.
    ASSERT_FALSE(WoolColorManager::HaveUnlockedColorOfSheep(SheepTag::Purple));
    Press(Key::digit2);
    EXPECT_TRUE(WoolColorManager::HaveUnlockedColorOfSheep(SheepTag::Black));
    EXPECT_TRUE(WoolColorManager::HaveUnlockedColorOfSheep(SheepTag::Purple));
}

TEST_F(FarmDevTools, KeyThreeStepsTheTimeScaleRoundItsList) {
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        Press(Key::digit3);
        seen.push_back(eng::time::time_scale());
    }
    // From the normal scale of 1, three presses give 2, 4 and 8 and the fourth wraps to 1. These
    // values are exact as floats, so plain equality works.
    EXPECT_EQ(seen, (std::vector<float>{2, 4, 8, 1}));
}

TEST_F(FarmDevTools, KeyFourBuysTheNextTileAndTheFarmCountsItAsBought) {
    const int built = BuiltTiles();
    Press(Key::digit4);
    h->step(2);
    // Exactly one more: a press that bought two tiles would fail as well.
    EXPECT_EQ(BuiltTiles(), built + 1);
}

TEST_F(FarmDevTools, TheConsoleOpensAndClosesWithItsKeyAndListsTheCheatsAndTheLog) {
    auto& console = eng::ui::debug::console();
    EXPECT_FALSE(console.open);
    Press(Key::digit0);
    EXPECT_TRUE(console.open);
    eng::log::warning("a warning for the console");
    ASSERT_FALSE(console.lines().empty());
    // The line just logged is expected at the front, ahead of those from the farm's start.
    EXPECT_EQ(console.lines().front().text, "a warning for the console");
    console.show_warnings = false;
    // The filter hides a line without deleting it: the warning is still in lines(), but passes()
    // turns it down.
    EXPECT_FALSE(console.passes(console.lines().front()));
    std::vector<std::string> names;
    // Name and key are joined into one string, so the comparison covers both, and the order of the
    // commands with them.
    for (const auto& c : console.commands())
        names.push_back(c.name + " " + c.key);
    EXPECT_EQ(names,
              (std::vector<std::string>{"MoreCurrency 1", "Unlock 2", "TimeScale 3", "BuyNextTile 4", "SkipTutorial 5"}));
    const int before = Coins();
    // Running a cheat by name must have the same effect as its key: 1000 coins more.
    EXPECT_TRUE(console.run("MoreCurrency"));
    EXPECT_EQ(Coins(), before + 1000);
    Press(Key::digit0);
    EXPECT_FALSE(console.open);
}

TEST_F(FarmDevTools, KeyNineShowsTheDebugCanvasWithItsLabelsAndHidesItAgain) {
    auto* canvas = Canvas();
    ASSERT_NE(canvas, nullptr);
    // Canvas() can find it although it is inactive, and the pointer stays good through both
    // presses because the key only shows and hides the object.
    EXPECT_FALSE(canvas->scene_object().active_self()) << "hidden from its first frame";
    Press(Key::digit9);
    ASSERT_TRUE(canvas->scene_object().active_in_hierarchy());
    EXPECT_EQ(canvas->platform->text, eng::app_info::os_description());
    EXPECT_EQ(canvas->versionNumber->text, "v" + std::string(eng::app_info::version()));
    Press(Key::digit9);
    EXPECT_FALSE(canvas->scene_object().active_in_hierarchy());
}

TEST_F(FarmDevTools, TheDebugCanvasButtonsToggleTheFpsPanelClearThePrefsAndReloadScenes) {
    auto* canvas = Canvas();
    ASSERT_NE(canvas, nullptr);
    Press(Key::digit9);
    Press(Key::digit9);
    // The presses show, hide and show the canvas. If showing it again added a second listener to a
    // button, one click would toggle the panel twice and seem to do nothing.
    Press(Key::digit9);  // set up twice: each button still acts once
    eng::SceneObject* fps = canvas->fpsPanel.get();
    ASSERT_NE(fps, nullptr);
    // The starting state is read, not assumed. Two clicks must bring it back, and the panel has to
    // be visible then for its text to be checked.
    const bool shown = fps->active_self();
    canvas->togglePanel->click();
    EXPECT_EQ(fps->active_self(), !shown);
    canvas->togglePanel->click();
    ASSERT_TRUE(fps->active_in_hierarchy());
    // Time for the panel to gather frames and write its average.
    h->run_seconds(1.5f);
    EXPECT_NE(canvas->fpsPanel->get_component_in_children<eng::ui::TextLabel>()->text.find("AVG: "),
              std::string::npos);

    // Puts at least one key in the store, so finding it empty after the click means something.
    eng::prefs::set_int("debug-canvas-test", 3);
    canvas->clearPrefs->click();
    EXPECT_TRUE(eng::prefs::keys().empty());

    canvas->resetScene->click();
    h->step(2);
    EXPECT_EQ(h->world().active_scene().name, "Farm");
    // The reload replaced the scene's objects, so the canvas is looked up again. The old pointer
    // serves only for the address comparison below and must not be followed.
    auto* again = Canvas();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, canvas) << "the farm was built anew";
    EXPECT_FALSE(again->scene_object().active_self());
    // The new canvas starts hidden, so it is opened before its button is used.
    Press(Key::digit9);
    again->resetGame->click();
    h->step(2);
    // Unlike resetScene, which loads the current scene again, resetGame goes to the first scene of
    // the build order.
    EXPECT_EQ(h->world().active_scene().build_index, 0);
    EXPECT_EQ(h->world().active_scene().name, "Splash");
}

TEST_F(FarmDevTools, TheConsoleOpensAndClosesThroughTheWindowsKeyboard) {
    std::unique_ptr<eng::window::SceneView> view = wk_test::open_offscreen_scene_view(h->world(), 540, 960);
    ASSERT_NE(view, nullptr);
    view->handle_events();
    // Events pushed by hand must name the window they are meant for; the id comes from the window
    // whose GL context is current.
    const Uint32 id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    // Sends key down and key up with a frame after each, the same rhythm as Press but through
    // SDL's queue. An ASSERT inside a lambda leaves only the lambda, not the test.
    auto press = [&](SDL_Scancode code) {
        for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
            SDL_Event e{};
            e.type = type;
            e.key.windowID = id;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.scancode = code;
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
            view->frame(1.0 / 30.0);
        }
    };
    auto& console = eng::ui::debug::console();
    ASSERT_FALSE(console.open);
    press(SDL_SCANCODE_0);
    EXPECT_TRUE(console.open);
    for (int i = 0; i < 3; ++i)
        view->frame(1.0 / 30.0);  // drawn over the farm
    // A picture is saved only if the environment variable names a file; normal runs skip this.
    if (const char* shot = std::getenv("WK_CONSOLE_SHOT")) eng::window::save_screenshot(view->window(), shot);
    press(SDL_SCANCODE_1);  // cheats still work while it is open
    EXPECT_TRUE(h->log().contains("HackHelper: MoreCurrency", eng::log::Level::info));
    press(SDL_SCANCODE_0);
    EXPECT_FALSE(console.open);
    // The view shows the harness's world, so it is closed before TearDown shuts that world down.
    view.reset();
}

TEST_F(FarmDevTools, TheDebugCanvasOpensByItsKeyAndIsDraggedByItsTitleBarInTheWindow) {
    std::unique_ptr<eng::window::SceneView> view = wk_test::open_offscreen_scene_view(h->world(), 540, 960);
    ASSERT_NE(view, nullptr);
    view->handle_events();
    const Uint32 id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = id;
        e.key.keysym.scancode = SDL_SCANCODE_9;
        push(e);
        view->frame(1.0 / 30.0);
    }
    auto* canvas = Canvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(canvas->scene_object().active_in_hierarchy());
    eng::Transform* panel = canvas->scene_object().transform().find_child("Panel");
    ASSERT_NE(panel, nullptr);
    // Measures the corner anew at each call, so calls before and after the drag can be subtracted.
    auto corner = [&] {
        return glm::vec2(panel->scene_object().get_component<eng::ui::RectTransform>()->world_corners()[0]);
    };
    eng::Transform* title = panel->find_child("TitleBar");
    ASSERT_NE(title, nullptr);
    const auto corners = title->scene_object().get_component<eng::ui::RectTransform>()->world_corners();
    // Corners 0 and 2 lie opposite each other, so their midpoint is the centre of the title bar.
    const glm::vec2 grab = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    const glm::vec2 before = corner();
    auto button = [&](Uint32 type, glm::vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = int(at.x);
        // SDL counts y down from the top and the UI counts up from the bottom. In a window 960
        // high, UI row 0 becomes 959 and row 959 becomes 0. The height must match the one the view
        // was opened with.
        e.button.y = 960 - 1 - int(at.y);
        push(e);
    };
    auto motion = [&](glm::vec2 at, glm::vec2 rel) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = int(at.x);
        e.motion.y = 960 - 1 - int(at.y);
        e.motion.xrel = int(rel.x);
        // The relative move is flipped as well: a UI step of -30 is +30 for SDL.
        e.motion.yrel = -int(rel.y);
        push(e);
    };
    button(SDL_MOUSEBUTTONDOWN, grab);
    view->frame(1.0 / 30.0);
    const glm::vec2 step{20.0f, -30.0f};
    for (int i = 1; i <= 5; ++i) {
        motion(grab + step * float(i), step);
        // A frame after every move makes the panel follow step by step, and lets the touch count
        // be checked during the whole drag.
        view->frame(1.0 / 30.0);
        EXPECT_EQ(eng::input::touchscreen().touch_count(), 0u)
            << "the press is the panel's, not the herder's";
    }
    button(SDL_MOUSEBUTTONUP, grab + step * 5.0f);
    view->frame(1.0 / 30.0);
    const glm::vec2 moved = corner() - before;
    // Five steps of (20, -30) add up to (100, -150). The tolerance covers the fractions lost when
    // positions are cut to whole pixels.
    EXPECT_NEAR(moved.x, 100.0f, 1.5f);
    EXPECT_NEAR(moved.y, -150.0f, 1.5f);
    // Moves back to the grab point after the release. This event still carries the left-button
    // mask, so the button-up alone must have ended the drag; a panel still held would return to an
    // offset of 0.
    motion(grab, -step * 5.0f);
    view->frame(1.0 / 30.0);
    EXPECT_NEAR((corner() - before).x, 100.0f, 1.5f) << "let go: it stays";
    if (const char* shot = std::getenv("WK_DEBUG_CANVAS_SHOT"))
        eng::window::save_screenshot(view->window(), shot);
    view.reset();
}

}  // namespace
