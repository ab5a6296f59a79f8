// The farm in a real (offscreen) window, steered by events pushed through the window's event queue:
// keys, and a mouse drag that the window hands to the touchscreen as the primary touch.
#include <cmath>
#include <memory>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/input/input_step.h"
#include "engine/platform/prefs.h"
#include "engine/testing/harness.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/offscreen_window.h"
#include "engine/window/scene_view.h"
#include "input/input_movement.h"
#include "input/joystick_widgets.h"

namespace {

// Besides sizing the window, kHeight is the base of the vertical flip in Button and Motion, so the
// window must open at exactly this height for pushed positions to land where the tests mean.
constexpr int kWidth = 540, kHeight = 960;

class FarmWindow : public ::testing::Test {
  protected:
    // Order matters here: the content and the scene loader are in place before the farm is built,
    // and the view opens on a world that already holds it. The window id is read from the window
    // of the current GL context, so that line has to follow the opening of the view.
    void SetUp() override {
        eng::prefs::delete_all();
        h_.world().system<eng::input::InputStep>();
        db_.load_folder(WK_CONTENT_DIR);
        db_.install_scene_loader();
        db_.build_scene("Farm");
        view_ = wk_test::open_offscreen_scene_view(h_.world(), kWidth, kHeight);
        ASSERT_NE(view_, nullptr);
        view_->handle_events();
        id_ = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        Frames(2);
    }
    void TearDown() override {
        // view_ is null when SetUp stopped at its assertion. Otherwise the world shuts down here
        // while the window still exists, because the members are destroyed after TearDown.
        if (view_) h_.world().shutdown();
    }
    // Game time advances by a fixed thirtieth of a second per frame, so Frames(30) is one second
    // however long the drawing takes.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            view_->frame(1.0 / 30.0);
    }
    void Key(Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = id_;
        e.key.keysym.scancode = code;
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on error. The event is handled by a later Frames call, not here.
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // Positions in pixels from the bottom-left, as the engine counts them.
    void Button(Uint32 type, glm::vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = id_;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = int(at.x);
        // SDL counts rows from the top, so the height is flipped: y 300 becomes row 960 - 1 - 300
        // = 659.
        e.button.y = kHeight - 1 - int(at.y);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    void Motion(glm::vec2 at, glm::vec2 rel) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id_;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = int(at.x);
        e.motion.y = kHeight - 1 - int(at.y);
        e.motion.xrel = int(rel.x);
        // The vertical step changes sign for the same reason as the position: up is positive for
        // the callers and negative for SDL.
        e.motion.yrel = -int(rel.y);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    glm::vec3 Herder() { return h_.world().find_by_name("Herder")->transform().position(); }

    // db_ is built from h_'s world, so h_ must be declared first. Destruction runs in reverse: the
    // view goes, then the database, then the world.
    eng::testing::Harness h_;
    eng::AssetDatabase db_{h_.world()};
    std::unique_ptr<eng::window::SceneView> view_;
    Uint32 id_ = 0;
};

TEST_F(FarmWindow, HoldingDWalksTheHerderAlongTheScreensX) {
    const glm::vec3 before = Herder();
    Key(SDL_KEYDOWN, SDL_SCANCODE_D);
    Frames(30);
    Key(SDL_KEYUP, SDL_SCANCODE_D);
    Frames(2);
    EXPECT_GT(Herder().x - before.x, 1.0f);
    EXPECT_LT(std::abs(Herder().z - before.z), 0.3f);
}

TEST_F(FarmWindow, ADragShowsTheStickWhereItStartedAndSteersWithTheKeyboardBehaviourOff) {
    h_.world()
        .find_by_name("KeyboardInput")
        ->get_component<Tarnwick::Inputs::InputMovement>()
        ->set_enabled(false);
    // The tap on the tap-to-play screen starts the level and brings the stick.
    Button(SDL_MOUSEBUTTONDOWN, {400, 300});
    Frames(1);
    Button(SDL_MOUSEBUTTONUP, {400, 300});
    Frames(2);
    ASSERT_NE(h_.world().find_by_name("Stick"), nullptr);
    auto* stick = h_.world().find_by_name("Stick")->get_component<Tarnwick::Inputs::FloatingJoystick>();
    eng::SceneObject& ring = stick->background->scene_object();
    EXPECT_FALSE(ring.active_self());
    const glm::vec3 before = Herder();
    Button(SDL_MOUSEBUTTONDOWN, {150, 300});
    Frames(1);
    // Six moves of 8 pixels take the pointer from x 150 to 198, which is where the button is
    // released below.
    for (int i = 1; i <= 6; ++i) {
        Motion({150.0f + 8.0f * i, 300.0f}, {8.0f, 0.0f});
        Frames(1);
    }
    EXPECT_TRUE(ring.active_self());
    const glm::vec2 at = stick->background->anchored_position;
    // The range of 149.5 to 151.5 leaves room for the pixel round trip: row 659 may come back as
    // 300 (959 - 659) or 301 (960 - 659), depending on whether the row's edge or its index is
    // flipped.
    EXPECT_NEAR(at.x, 150.5f, 1.0f);
    EXPECT_NEAR(at.y, 300.5f, 1.0f);
    Frames(20);
    EXPECT_GT(Herder().x - before.x, 0.5f);
    Button(SDL_MOUSEBUTTONUP, {198, 300});
    Frames(2);
    EXPECT_FALSE(ring.active_self());
}

}  // namespace
