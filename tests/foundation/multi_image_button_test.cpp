/*
 * Builds a one-button scene from JSON, presses it through a pointer feed and compares the colours
 * of its three graphics before and after release. The fade time is 0, so the tint shows in full as
 * soon as the state has changed. The second test loads the same scene with another transition name
 * and expects an error in the log.
 */
#include "foundation/multi_image_button.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/testing/harness.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_feed.h"
#include "engine/ui/text_label.h"

namespace {

using Tarnwick::Utils::MultiImageButton;

// A full-screen button whose face is its own image, a label (the target graphic) and a label
// that is hidden at first (a toggle's other face).
const char* kScene = R"({"scene": "S", "objects": [{"name": "Canvas", "components": [
  {"type": "Engine.UI.Canvas"}, {"type": "Engine.UI.RectTransform"}], "children": [
  {"name": "Button", "components": [
    {"type": "Engine.UI.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "Engine.UI.Image", "fields": {"colour": [1, 0.5, 1, 1]}},
    {"type": "Tarnwick.Utils.MultiImageButton", "fields": {
      "targetGraphic": {"$ref": "on", "component": "Engine.UI.TextLabel"}, "pressedColour": [0.5, 0.5, 0.5, 1],
      "transition": "%TRANSITION%", "fadeDuration": 0}}],
   "children": [
    {"id": "on", "name": "On", "components": [{"type": "Engine.UI.RectTransform"}, {"type": "Engine.UI.TextLabel", "fields": {"text": "on"}}]},
    {"name": "Off", "active": false, "components": [{"type": "Engine.UI.RectTransform"}, {"type": "Engine.UI.TextLabel", "fields": {"text": "off"}}]}]}]}]})";

// Holds the world and the scene loaded into it. The harness is declared before the database
// because the database is built from the harness's world and must be destroyed before it.
struct Face {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    explicit Face(const std::string& transition) {
        std::string scene = kScene;
        // 12 is the length of the placeholder, both percent signs included; a renamed placeholder
        // needs a new count.
        scene.replace(scene.find("%TRANSITION%"), 12, transition);
        db.load_texts({{"s.json", scene}});
        db.build_scene("S");
        h.step(2);
    }
    MultiImageButton& Button() { return *h.world().find_first<MultiImageButton>(); }
};

TEST(MultiImageButton, PressingTintsEveryGraphicOfTheFaceOnceAndReleasingRestoresThem) {
    Face f("ColorTint");
    MultiImageButton& b = f.Button();
    ASSERT_EQ(b.Graphics().size(), 3u);  // the image and both labels, the hidden one too
    eng::ui::PointerFeed feed;
    // The button's anchors stretch it over the whole canvas, so this point lands on it.
    feed.down(1, {50, 50});
    f.h.step(2);
    EXPECT_EQ(b.CurrentState(), MultiImageButton::SelectionState::Pressed);
    // Green tells one tint from two: authored 0.5 times pressed 0.5 gives 0.25, while a second
    // tint would give 0.125.
    const auto* image = b.scene_object().get_component<eng::ui::Image>();
    // Tinted once: the engine's own state colour no longer applies on top.
    EXPECT_FLOAT_EQ(image->display_colour().y, 0.25f);
    for (const auto& g : b.Graphics())
        EXPECT_FLOAT_EQ(g->colour.x, 0.5f);
    feed.up(1, {50, 50});
    f.h.step(2);
    // Back to the authored green of 0.5, not to plain white.
    EXPECT_FLOAT_EQ(image->display_colour().y, 0.5f);
    for (const auto& g : b.Graphics())
        EXPECT_FLOAT_EQ(g->colour.x, 1.0f);
}

TEST(MultiImageButton, AnotherTransitionIsRefusedWithAnError) {
    Face f("SpriteSwap");
    EXPECT_TRUE(f.h.log().contains("only the colour-tint transition is supported", eng::log::Level::error));
    // The refused transition leaves the graphics fully opaque.
    for (const auto& g : f.Button().Graphics())
        EXPECT_FLOAT_EQ(g->colour.w, 1.0f);
}

}  // namespace
