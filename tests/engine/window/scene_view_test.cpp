/*
 * Runs a whole SceneView over a harness world and checks what comes out at both ends. The fixture
 * loads a JSON scene, builds it into the world and opens an offscreen view on it. Tests push raw
 * SDL events into the queue, and the next frame() takes them in, steps the world unless it is
 * paused or stopping, and draws. Results are then read from the captured pixels, the input
 * devices, the world clock or the Tally component. The last test needs no view and checks the
 * mapping from haptics to rumble by itself.
 */
#include "engine/window/scene_view.h"

#include <SDL2/SDL.h>
#include <glm/gtx/component_wise.hpp>
#include <gtest/gtest.h>

#include "engine/data/asset_database.h"
#include "engine/data/fields.h"
#include "engine/haptics/recorder.h"
#include "engine/event/method_registry.h"
#include "engine/input/devices.h"
#include "engine/render/camera.h"
#include "engine/render/shape_renderer.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/real_time_driver.h"
#include "engine/window/screenshot.h"
#include "offscreen_window.h"

namespace viewtest {

/// Counts clicks and application pauses.
class Tally : public eng::Component {
public:
    int clicks = 0;
    // Keeps every notification in order, so a test can tell one pause followed by one resume from
    // repeated calls.
    std::vector<bool> pauses;
    // Reached by name from the button's onClick entry in kScene, so this name, the WK_EXPOSE line
    // and the JSON have to agree.
    void Click() { ++clicks; }
    void on_application_pause(bool paused) override { pauses.push_back(paused); }
};

}  // namespace viewtest

// The string is the type name kScene uses to attach the component; changing one means changing the
// other.
WK_COMPONENT(viewtest::Tally, "ViewTest.Tally") {}
WK_EXPOSE(viewtest::Tally, Click);

namespace {

using eng::window::SceneView;

// A camera above and behind the origin, a white sun with a grey ambient, a ground plane, a red box on
// the left, a blue sphere on the right, and a 320 × 240 overlay with a green button at
// [20, 120) × [20, 60).
const char* kScene = R"({"scene": "View", "objects": [
  {"id": "tally", "name": "Tally", "components": [{"type": "ViewTest.Tally"}]},
  {"name": "Camera", "tag": "MainCamera", "position": [0, 4, -8], "rotation": [26.565, 0, 0],
   "components": [{"type": "Engine.Render.Camera", "fields": {"clearColour": [0.1, 0.1, 0.3, 1]}}]},
  {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Engine.Render.DirectionalLight",
     "fields": {"colour": [1, 1, 1], "intensity": 0.75, "skyAmbient": [0.35, 0.35, 0.35], "groundAmbient": [0.35, 0.35, 0.35]}}]},
  {"name": "Ground", "components": [{"type": "Engine.Render.ShapeRenderer",
     "fields": {"shape": "plane", "size": [30, 1, 30], "colour": [0.5, 0.6, 0.45, 1]}}]},
  {"name": "Box", "position": [-2, 0.5, 0], "components": [{"type": "Engine.Render.ShapeRenderer",
     "fields": {"shape": "box", "colour": [0.9, 0.2, 0.2, 1]}}]},
  {"name": "Ball", "position": [2, 0.5, 0], "components": [{"type": "Engine.Render.ShapeRenderer",
     "fields": {"shape": "sphere", "size": [1.5, 1.5, 1.5], "colour": [0.2, 0.3, 0.9, 1], "label": "ball"}}]},
  {"name": "Canvas", "components": [{"type": "Engine.UI.Canvas"}, {"type": "Engine.UI.RectTransform"}], "children": [
    {"name": "Button", "components": [
      {"type": "Engine.UI.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [20, 20], "sizeDelta": [100, 40]}},
      {"type": "Engine.UI.Image", "fields": {"colour": [0, 1, 0, 1]}},
      {"type": "Engine.UI.Button", "fields": {"onClick": [{"target": {"$ref": "tally"}, "method": "Click"}]}}]}]}]})";

class View : public testing::Test {
protected:
    void SetUp() override {
        // The scene is built by the name inside its JSON, "View", not by the key "view.json" it is
        // loaded under.
        db_.load_texts({{"view.json", kScene}});
        db_.build_scene("View");
        // Turns a failed window into a test failure that carries the reason. FAIL also returns
        // from SetUp, so the lines below and the test body are not run without a view.
        try {
            view_ = std::make_unique<SceneView>(h_.world(), eng::window::SceneViewSettings{
                .window = {.title = "test", .width = 320, .height = 240, .resizable = false,
                           .mode = eng::window::WindowMode::offscreen},
                .sound = false});
            wk_test::keep_gl_driver_loaded();
        } catch (const eng::window::Error& e) {
            FAIL() << "no offscreen OpenGL window: " << e.what();
        }
        view_->handle_events();  // whatever the driver queued on opening
        // The view's GL context is expected to be current right after opening, so its window's id
        // can be had from SDL. Pushed events carry this id to look like the window's own.
        id_ = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    }

    // Dereferences both lookups unchecked, so the scene must keep an object named "Tally" that has
    // the component.
    viewtest::Tally& tally() { return *h_.world().find_by_name("Tally")->get_component<viewtest::Tally>(); }

    /// Pushes a raw mouse button event at a screen position (pixels from the bottom-left).
    void push_button(Uint32 type, glm::vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = id_;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = int(at.x);
        // SDL counts rows from the top, the tests from the bottom. In the 240 pixel high window, y
        // = 40 becomes row 240 - 1 - 40 = 199.
        e.button.y = 240 - 1 - int(at.y);
        // SDL_PushEvent copies the event, so the local may go out of scope. It returns 1 when
        // queued, 0 when a filter dropped it and a negative value on error. A failed assertion
        // leaves this helper but not the calling test.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void push_window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id_;
        e.window.event = event;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    // Order matters from here down: db_ is built on this harness's world, and view_, declared
    // after both, is destroyed before them.
    eng::testing::Harness h_;
    eng::AssetDatabase db_{h_.world()};
    std::unique_ptr<SceneView> view_;
    Uint32 id_ = 0;
};

/// The pixel is `colour` under one light factor (the same on every channel, ambient to full light).
testing::AssertionResult lit(glm::u8vec4 pixel, glm::vec3 colour) {
    // The scene's light gives factors from 0.35 to 0.35 + 0.75 = 1.10, and the bounds of 0.3 and
    // 1.15 leave 0.05 on either side. A zero channel in `colour` would divide by zero.
    const glm::vec3 factor = glm::vec3(pixel) / (colour * 255.0f);
    for (int c = 0; c < 3; ++c)
        if (std::fabs(factor[c] - factor.x) > 0.03f + 1.0f / (colour[c] * 255.0f) || factor[c] < 0.3f ||
            factor[c] > 1.15f)
            return testing::AssertionFailure() << "pixel (" << int(pixel.x) << ", " << int(pixel.y) << ", "
                                               << int(pixel.z) << ") is no lit (" << colour.x << ", " << colour.y
                                               << ", " << colour.z << ")";
    return testing::AssertionSuccess();
}

TEST_F(View, AFrameShowsEachShapeInItsColourUnderItsProjectionAndTheUiOnTop) {
    view_->frame(1.0 / 30.0);
    // Ground, box and ball; the canvas and its button do not count as shapes.
    EXPECT_EQ(view_->drawer().shapes_drawn(), 3u);
    const eng::window::Image frame = eng::window::capture_frame(view_->window());
    ASSERT_EQ(frame.width, 320);
    const eng::render::Camera& cam = *eng::render::Camera::main();
    EXPECT_EQ(cam.viewport().width, 320.0f) << "the input screen follows the drawable";
    const struct {
        const char* name;
        glm::vec3 at;
    } cases[] = {{"Box", {-2, 0.5f, 0}}, {"Ball", {2, 0.5f, 0}}, {"Ground", {0, 0, -2}}};
    // The box and ball points are their centres, hidden inside the shape. The pixel shows the
    // surface in front of the centre on the same line of sight, so any face may be the one seen
    // and a range of light factors has to be accepted.
    for (const auto& c : cases) {
        const auto& shape = *h_.world().find_by_name(c.name)->get_component<eng::render::ShapeRenderer>();
        EXPECT_TRUE(lit(frame.pixel_at_screen(cam.world_to_screen_point(c.at)), glm::vec3(shape.colour))) << c.name;
    }
    EXPECT_EQ(frame.pixel_at_screen({70, 40}), glm::u8vec4(0, 255, 0, 255)) << "the button over the scene";
    // Widened to int so that the difference can go negative instead of wrapping in a byte. The
    // clear colour's 0.1 and 0.3 are 25.5 and 76.5 in byte steps, halfway cases that may round
    // either way, hence the tolerance of one.
    const glm::ivec4 sky = glm::ivec4(frame.pixel_at_screen({160, 235}));
    EXPECT_LE(glm::compMax(glm::abs(sky - glm::ivec4(26, 26, 77, 255))), 1) << "the camera's clear colour";
}

TEST_F(View, LabelsThatWouldCollideAreDrawnApartOnTheirPlates) {
    // The box's label is put where the ball's is.
    auto& ball = *h_.world().find_by_name("Ball")->get_component<eng::render::ShapeRenderer>();
    auto& box = *h_.world().find_by_name("Box")->get_component<eng::render::ShapeRenderer>();
    box.label = "box";
    box.label_priority = 1;
    // Shifts the old offset by the gap between the two labels. If the box's label stands at 1.5
    // with an offset of 0.5 and the ball's at 4, the new offset is 4 - 1.5 + 0.5 = 3, which puts
    // the box's label at 4 too.
    box.label_offset = ball.label_position() - box.label_position() + box.label_offset;
    view_->frame(1.0 / 30.0);
    const auto& placed = view_->drawer().labels().placed();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(*placed[0].text, "box") << "the higher priority is placed first, on its anchor";
    EXPECT_FALSE(placed[0].moved);
    EXPECT_TRUE(placed[1].moved);
    const auto& a = placed[0];
    const auto& b = placed[1];
    // Two rectangles are apart when, on at least one axis, one begins at or after the other's end.
    // Touching edges pass.
    EXPECT_TRUE(a.min.x >= b.min.x + b.size.x || b.min.x >= a.min.x + a.size.x || a.min.y >= b.min.y + b.size.y ||
                b.min.y >= a.min.y + a.size.y)
        << "never drawn over each other";
    const eng::window::Image frame = eng::window::capture_frame(view_->window());
    for (const auto& l : placed) {
        // The plate's corner region is the plate's dark colour over the scene, not the scene itself.
        const glm::u8vec4 p = frame.pixel_at_screen(l.min + glm::vec2(l.size.x * 0.5f, 2.0f));
        EXPECT_LT(int(p.x) + p.y + p.z, 200) << *l.text;
    }
}

TEST_F(View, AClickPushedThroughTheEventQueueReachesTheButtonAndNotTheTouchscreen) {
    const auto& touch = eng::input::touchscreen();
    push_button(SDL_MOUSEBUTTONDOWN, {70, 40});
    view_->frame(1.0 / 30.0);
    EXPECT_TRUE(h_.world().find_by_name("Button")->get_component<eng::ui::Button>()->is_pressed());
    EXPECT_TRUE(eng::input::mouse().held(eng::input::MouseButton::left)) << "the mouse device still sees it";
    // Released two pixels away from the press but still inside the button, which must count as one
    // click.
    push_button(SDL_MOUSEBUTTONUP, {72, 41});
    view_->frame(1.0 / 30.0);
    EXPECT_EQ(tally().clicks, 1);
    // Neither the press nor the release over the button may leak through to the touchscreen.
    EXPECT_FALSE(touch.primary_press().went_down || touch.primary_press().held || touch.primary_press().went_up);

    push_button(SDL_MOUSEBUTTONDOWN, {200, 150});  // on the scene: the game's touch steering
    view_->frame(1.0 / 30.0);
    EXPECT_TRUE(touch.primary_press().went_down);
    // The position is the centre of the pixel, so column 200 reads as 200.5.
    EXPECT_NEAR(touch.primary_position().x, 200.5f, 0.01f);
    // A press that began on the scene still ends as a touch when released over the button, and the
    // button must not take it as a click.
    push_button(SDL_MOUSEBUTTONUP, {70, 40});
    view_->frame(1.0 / 30.0);
    EXPECT_TRUE(touch.primary_press().went_up);
    EXPECT_EQ(tally().clicks, 1);
}

TEST_F(View, FocusLossPausesTheWorldAndEscapeStops) {
    view_->frame(1.0 / 30.0);
    // Taken after one normal frame, as the baseline for the counts below.
    const auto frames = h_.world().clock().frame_count();
    push_window(SDL_WINDOWEVENT_FOCUS_LOST);
    view_->frame(1.0 / 30.0);
    view_->frame(1.0 / 30.0);
    EXPECT_TRUE(view_->paused());
    EXPECT_EQ(h_.world().clock().frame_count(), frames) << "a paused world is not stepped";
    push_window(SDL_WINDOWEVENT_FOCUS_GAINED);
    view_->frame(1.0 / 30.0);
    EXPECT_FALSE(view_->paused());
    // The frame that takes in the regained focus already steps the world again, so the count rises
    // by one at once.
    EXPECT_EQ(h_.world().clock().frame_count(), frames + 1);
    // Two frames ran while paused, yet the component is told only once for each change.
    EXPECT_EQ(tally().pauses, (std::vector<bool>{true, false}));

    SDL_Event esc{};
    esc.type = SDL_KEYDOWN;
    esc.key.windowID = id_;
    esc.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&esc), 1);
    // Escape is handled before the step within the same frame, which is why the frame count below
    // stays put.
    view_->frame(1.0 / 30.0);
    EXPECT_TRUE(view_->quit_requested());
    EXPECT_EQ(h_.world().clock().frame_count(), frames + 1) << "no step once stopping";
}

}  // namespace

namespace {

TEST_F(View, RealTimeRunStopsAtItsFrameLimitOrOnEscape) {
    h_.world().clock().set_target_frame_rate(-1);  // uncapped: the test does not wait
    EXPECT_EQ(eng::window::run_real_time(*view_, {.frames = 4}), 4u);
    EXPECT_EQ(h_.world().clock().frame_count(), 4u);
    SDL_Event esc{};
    esc.type = SDL_KEYDOWN;
    esc.key.windowID = id_;
    esc.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&esc), 1);
    // This run is given no frame limit, so the queued Escape is what ends it. The returned count
    // includes that frame although the world is not stepped in it.
    EXPECT_EQ(eng::window::run_real_time(*view_), 1u) << "the frame that saw Escape is the last";
}

TEST_F(View, HapticsGoToTheControllerRumbleWhileTheViewLivesAndAreRecordedEitherWay) {
    // The cast gives null both for no device and for a device of another type, so the assertion
    // covers the two cases.
    auto* rumble = dynamic_cast<eng::window::ControllerRumble*>(eng::haptics::device());
    ASSERT_NE(rumble, nullptr) << "the view installs the desktop device";
    eng::haptics::play_preset(eng::haptics::Preset::heavy_impact);
    eng::haptics::vibrate();
    view_->frame(1.0 / 30.0);
    EXPECT_EQ(rumble->rumbles(), 0u) << "no controller here: nothing rumbles";
    EXPECT_EQ(eng::haptics::recorder().total(), 2u);
    // `rumble` points at the view's device and must not be used after this.
    view_.reset();
    EXPECT_EQ(eng::haptics::device(), nullptr) << "removed with the view";
}

TEST(ControllerRumble, PresetsTransientsAndVibrationsFeelDifferent) {
    using eng::haptics::Haptic;
    using eng::haptics::Kind;
    using eng::haptics::Preset;
    using eng::window::ControllerRumble;
    // Names just the kind and the preset; the other fields of Haptic keep their defaults.
    const auto preset = [](Preset p) { return ControllerRumble::rumble_for(Haptic{Kind::preset, p}); };
    EXPECT_EQ(preset(Preset::none).milliseconds, 0u);
    EXPECT_GT(preset(Preset::heavy_impact).low, preset(Preset::light_impact).low);
    EXPECT_GT(preset(Preset::rigid_impact).high, preset(Preset::soft_impact).high);
    // These two differ in the last value alone: 1 has to favour the high motor strength, 0 the low
    // one. The checks compare strengths rather than fix them, so the figures can be tuned while
    // the order holds.
    const auto crisp = ControllerRumble::rumble_for(Haptic{Kind::transient, Preset::none, 1.0f, 1.0f});
    const auto dull = ControllerRumble::rumble_for(Haptic{Kind::transient, Preset::none, 1.0f, 0.0f});
    EXPECT_GT(crisp.high, crisp.low);
    EXPECT_GT(dull.low, dull.high);
    // With the third value at 0 a transient must give no low rumble at all.
    EXPECT_FLOAT_EQ(ControllerRumble::rumble_for(Haptic{Kind::transient, Preset::none, 0.0f, 0.5f}).low, 0.0f);
    EXPECT_GT(ControllerRumble::rumble_for(Haptic{}).milliseconds, preset(Preset::failure).milliseconds)
        << "a plain vibration is the long one";
}

}  // namespace
