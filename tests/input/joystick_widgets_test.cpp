/*
 * Feeds pointer events straight into joystick widgets and checks the resulting direction, handle
 * offset, callbacks and background visibility. A test first calls Build, which loads a one-canvas
 * scene with the chosen widget type, builds it, steps once and looks up the stick. Positions are
 * then wrapped by At and handed to the pointer methods directly, so effects are read back without
 * stepping the world again. The expected numbers follow from the background's centre and radius.
 */
#include "input/joystick_widgets.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/data/asset_database.h"
#include "engine/testing/harness.h"
#include "engine/ui/rect_transform.h"

namespace {

using namespace Tarnwick::Inputs;

// A widget covering the screen; its background (radius 100) centred at (200, 200) pixels.
struct Widget : ::testing::Test {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    BaseJoystick* stick = nullptr;

    // `extra` is spliced into the widget's fields right after `handle`, so a non-empty value must
    // begin with a comma. `stick` stays null until this has run.
    void Build(const std::string& type, const std::string& extra = "") {
        db.load_texts(
            {{"s.json",
              R"({"scene": "S", "objects": [{"name": "Canvas", "components": [
          {"type": "Engine.UI.Canvas"}, {"type": "Engine.UI.RectTransform"}], "children": [
          {"id": "w", "name": "Widget", "components": [
            {"type": "Engine.UI.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": ")" +
                  type +
                  R"(", "fields": {"background": {"$ref": "bg", "component": "Engine.UI.RectTransform"},
              "handle": {"$ref": "knob", "component": "Engine.UI.RectTransform"})" +
                  extra + R"(}}],
           "children": [{"id": "bg", "name": "Background", "components": [
             {"type": "Engine.UI.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
               "anchoredPosition": [200, 200], "sizeDelta": [200, 200]}}],
             "children": [{"id": "knob", "name": "Knob", "components": [
               {"type": "Engine.UI.RectTransform", "fields": {"sizeDelta": [60, 60]}}]}]}]}]}]})"}});
        db.build_scene("S");
        h.step();
        // Looked up by the base type, so the same fixture serves both fixed and floating widgets.
        stick = h.world().find_first<BaseJoystick>();
    }
    static eng::ui::PointerEvent At(glm::vec2 p) {
        eng::ui::PointerEvent e;
        e.position = p;
        return e;
    }
};

TEST_F(Widget, TheDeadZoneHoldsUntilTheRimIsReachedAndComesBackAtRelease) {
    Build("Tarnwick.Inputs.FixedJoystick", R"(, "deadZone": 0.2)");
    stick->OnPointerDown(At({210, 200}));  // 0.1 of the radius
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    stick->OnDrag(At({350, 200}));  // 1.5 radii
    EXPECT_EQ(stick->Direction(), glm::vec2(1.0f, 0.0f));
    // The handle stops at the rim: a pull of 150 pixels is cut to the radius of 100.
    EXPECT_EQ(stick->handle->anchored_position, glm::vec2(100.0f, 0.0f));
    stick->OnDrag(At({210, 200}));
    EXPECT_NEAR(stick->Direction().x, 0.1f, 1e-5f);  // the dead zone is gone
    stick->OnPointerUp(At({210, 200}));
    EXPECT_EQ(stick->deadZone, 0.2f);
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
}

TEST_F(Widget, TheFirstPressIsHandledAsDownUpDown) {
    Build("Tarnwick.Inputs.FixedJoystick");
    std::vector<std::string> calls;
    stick->onPointerDown.add([&] { calls.push_back("down"); });
    stick->onPointerUp.add([&] { calls.push_back("up"); });
    // The first press alone records down, up, down; the release adds one up and the second press a
    // single down, five entries in all.
    stick->OnPointerDown(At({250, 200}));
    stick->OnPointerUp(At({250, 200}));
    stick->OnPointerDown(At({250, 200}));
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up", "down", "up", "down"}));
}

TEST_F(Widget, HorizontalSnappingWithBothAxesKeepsOnlyLeansPastTwentyTwoAndAHalfDegrees) {
    Build("Tarnwick.Inputs.FixedJoystick", R"(, "snapX": true)");
    const float d = 50;
    // Angles are measured from the vertical, hence sine for x and cosine for y: 30 degrees gives
    // about (225, 243).
    const auto at = [&](float degrees) {
        const float r = glm::radians(degrees);
        return glm::vec2(200 + d * std::sin(r), 200 + d * std::cos(r));
    };
    stick->OnPointerDown(At(at(30)));
    // Unsnapped, x would be 25 / 100 = 0.25; snapping lifts it to a full 1.
    EXPECT_EQ(stick->Horizontal(), 1.0f);
    stick->OnDrag(At(at(20)));
    EXPECT_EQ(stick->Horizontal(), 0.0f);
}

TEST_F(Widget, AFloatingWidgetShowsItsBackgroundWherePressedAndHidesItAtRelease) {
    Build("Tarnwick.Inputs.FloatingJoystick");
    eng::SceneObject& bg = stick->background->scene_object();
    EXPECT_FALSE(bg.active_self());
    stick->OnPointerDown(At({400, 500}));
    EXPECT_TRUE(bg.active_self());
    // The background is anchored to a corner of a full-screen parent, so its anchored position
    // equals the pressed pixel.
    EXPECT_EQ(stick->background->anchored_position, glm::vec2(400, 500));
    stick->OnPointerUp(At({400, 500}));
    EXPECT_FALSE(bg.active_self());
}

}  // namespace
