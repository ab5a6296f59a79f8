/*
 * Checks where rectangles end up, from anchors and pivots through nesting and row layout to
 * canvases seen by a camera. The fixture builds canvases and children with explicit layout values,
 * and the tests compare their world corners with positions worked out by hand. For overlay
 * canvases those corners are screen pixels; for camera canvases the tests also convert between
 * world and screen points in both directions. The fixture sets the screen to 800 × 600 first,
 * since the canvas rectangles derive from it.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/input/devices.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_conversions.h"

namespace {

using eng::ui::Canvas;
using eng::ui::RectTransform;

struct Layout : ::testing::Test {
    eng::testing::Harness h;
    void SetUp() override { eng::input::screen().set_size(800, 600); }

    // Each call makes a new object with the same name, so tests keep the returned reference
    // instead of looking the canvas up.
    Canvas& canvas(eng::ui::RenderMode mode = eng::ui::RenderMode::screen_overlay) {
        auto& o = h.world().create_object("Canvas");
        o.add_component<RectTransform>();
        auto& c = o.add_component<Canvas>();
        c.render_mode = mode;
        return c;
    }
    // The anchors are fractions of the parent's rectangle. Where they coincide on an axis, the
    // size is the child's own extent; where they differ, it is added to the stretched span, so a
    // negative value makes margins.
    RectTransform& child(eng::SceneObject& parent, glm::vec2 amin, glm::vec2 amax, glm::vec2 pivot, glm::vec2 pos,
                         glm::vec2 size) {
        auto& o = h.world().create_object("Child", &parent.transform());
        auto& rt = o.add_component<RectTransform>();
        rt.anchor_min = amin;
        rt.anchor_max = amax;
        rt.pivot = pivot;
        rt.anchored_position = pos;
        rt.size_delta = size;
        return rt;
    }
};

// Compares each axis on its own against the tolerance. A NaN compares false and so counts as a
// failure.
testing::AssertionResult near(glm::vec3 got, glm::vec3 want, float tolerance = 1e-3f) {
    if (glm::all(glm::lessThanEqual(glm::abs(got - want), glm::vec3(tolerance)))) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") expected (" << want.x
                                       << ", " << want.y << ", " << want.z << ")";
}

TEST_F(Layout, AnchorsPivotAndScaleFactorPlaceRectanglesInScreenPixels) {
    // For "centred at scale 2" the canvas measures 800 / 2 × 600 / 2 = 400 × 300 units. The pivot
    // lies at (200 + 10, 150), so a 100 × 50 box spans (160, 125) to (260, 175), which doubles to
    // (320, 250) and (520, 350) in pixels.
    const struct {
        const char* label;
        float scale;
        glm::vec2 amin, amax, pivot, pos, size;
        glm::vec2 bottom_left, top_right;
    } cases[] = {
        {"centred", 1, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {350, 275}, {450, 325}},
        {"stretched with margins", 1, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10}, {790, 590}},
        {"top-right corner", 1, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {690, 490}, {790, 590}},
        {"bottom strip", 1, {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 40}, {0, 5}, {800, 45}},
        {"centred at scale 2", 2, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {100, 50}, {320, 250}, {520, 350}},
        {"stretched at scale 2", 2, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {-100, 0}, {0, 0}, {600, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Canvas& cv = canvas();
        cv.scale_factor = c.scale;
        RectTransform& rt = child(cv.scene_object(), c.amin, c.amax, c.pivot, c.pos, c.size);
        // Corners run bottom left, top left, top right, so index 2 is opposite index 0.
        const auto corners = rt.world_corners();
        EXPECT_TRUE(near(corners[0], {c.bottom_left, 0}));
        EXPECT_TRUE(near(corners[2], {c.top_right, 0}));
        EXPECT_TRUE(near(corners[1], {c.bottom_left.x, c.top_right.y, 0}));
        // Removes this case's canvas, with its child, before the next one is built, so that the
        // cases don't pile up in one world.
        h.world().destroy(cv.scene_object());
        h.step();
    }
}

TEST_F(Layout, NestedRectanglesFollowTheirParentsTransformsAndScreenSize) {
    Canvas& cv = canvas();
    RectTransform& panel = child(cv.scene_object(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    // Stretched over the 200 × 100 panel with -20 on both axes, it measures 180 × 80, which leaves
    // 10 units free on each side.
    RectTransform& inner = child(panel.scene_object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    // The rectangle is relative to its own pivot. With the pivot in the middle of 180 × 80 it
    // starts at (-90, -40), wherever the parent stands.
    EXPECT_EQ(inner.rect(), (eng::Rect{-90, -40, 180, 80}));
    EXPECT_TRUE(near(inner.world_corners()[0], {110, 110, 0}));

    panel.transform().set_local_scale({2, 2, 1});  // scales about the panel's pivot
    // The inner top right corner is at (190, 90) within the panel. Doubling that about the panel's
    // pivot at (100, 100) gives (480, 280).
    EXPECT_TRUE(near(inner.world_corners()[2], {100 + 2 * 190, 100 + 2 * 90, 0}));

    eng::input::screen().set_size(400, 300);  // a stretched canvas child follows a resize
    RectTransform& full = child(cv.scene_object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    EXPECT_TRUE(near(full.world_corners()[2], {400, 300, 0}));
}

TEST_F(Layout, HorizontalGroupLaysActiveChildrenOutInARow) {
    Canvas& cv = canvas();
    RectTransform& row = child(cv.scene_object(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 100});
    auto& group = row.scene_object().add_component<eng::ui::HorizontalLayoutGroup>();
    group.spacing = 10;
    group.padding = {5, 5, 0, 0};
    group.child_alignment = eng::ui::ChildAlignment::middle_left;
    // The group overrides the authored position, so the 77s must leave no trace: the child goes to
    // the left padding of 5, and is centred vertically at (100 - 20) / 2 = 40.
    RectTransform& a = child(row.scene_object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {77, 77}, {50, 20});
    // Sits between the two active children and is 1000 wide, so counting it would push the last
    // child far to the right.
    RectTransform& hidden = child(row.scene_object(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1000, 10});
    hidden.scene_object().set_active(false);
    RectTransform& b = child(row.scene_object(), {0, 0}, {0, 0}, {1, 1}, {0, 0}, {80, 40});

    cv.update_layout();
    EXPECT_TRUE(near(a.world_corners()[0], {5, 40, 0}));
    // 5 padding + 50 for the first child + 10 spacing = 65, and (100 - 40) / 2 = 30. The different
    // pivot must not change where the box lands.
    EXPECT_TRUE(near(b.world_corners()[0], {65, 30, 0}));

    group.child_alignment = eng::ui::ChildAlignment::lower_center;
    group.spacing = 20;
    // No layout update is called after the change; reading the corners has to bring it up to date.
    // The row is now 50 + 20 + 80 = 150 wide in 290 of free width, so it starts at 5 + 70 = 75 and
    // the second child at 75 + 70 = 145.
    EXPECT_TRUE(near(b.world_corners()[0], {5 + (290 - 150) / 2.0f + 70, 0, 0})) << "a reader's refresh lays out";
}

TEST_F(Layout, CameraCanvasesConvertScreenPointsThroughTheCamera) {
    auto& eye = h.world().create_object("Eye");
    // The tag is set so that the lookup of the main camera, asserted below, finds this one.
    eye.set_tag("MainCamera");
    eye.transform().set_position({0, 0, -10});
    auto& cam = eye.add_component<eng::render::Camera>();
    ASSERT_EQ(eng::render::Camera::main(), &cam);

    // A world canvas of 400 × 200 units at 0.01 world units each, facing the camera.
    Canvas& world = canvas(eng::ui::RenderMode::world);
    world.get_component<RectTransform>()->size_delta = {400, 200};
    // Scales the canvas to 4 × 2 world units about the origin, which puts its top right corner at
    // (2, 1, 0). The child is anchored and pivoted at that corner, so the two corners coincide.
    world.transform().set_local_scale(glm::vec3(0.01f));
    RectTransform& button = child(world.scene_object(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    // The raycast reports graphics, so the child needs an image to be found.
    button.scene_object().add_component<eng::ui::Image>();
    const glm::vec3 corner = button.world_corners()[2];
    EXPECT_TRUE(near(corner, {2, 1, 0}));
    // One pixel in from the corner on both axes, so the result doesn't depend on whether the edge
    // itself counts as inside.
    const glm::vec2 on_screen = glm::vec2(cam.world_to_screen_point(corner)) - glm::vec2(1, 1);
    EXPECT_TRUE(eng::ui::rect_contains_screen_point(button, on_screen, &cam));
    EXPECT_EQ(eng::ui::EventSystem::current().raycast(on_screen).graphic, button.get_component<eng::ui::Image>());
    glm::vec2 local;
    ASSERT_TRUE(eng::ui::screen_to_local_in_rect(*world.get_component<RectTransform>(), {400, 300}, &cam, local));
    EXPECT_TRUE(near({local, 0}, {0, 0, 0}, 0.05f)) << "the screen centre looks at the canvas centre";

    // A screen-camera canvas covers the screen on its plane: pixels map back to themselves.
    Canvas& screen = canvas(eng::ui::RenderMode::screen_camera);
    screen.camera = &cam;
    screen.plane_distance = 5;
    RectTransform& box = child(screen.scene_object(), {0, 0}, {0, 0}, {0, 0}, {100, 50}, {200, 100});
    const auto corners = box.world_corners();
    // The third component is the depth in front of the camera, which must equal the plane distance
    // of 5.
    EXPECT_TRUE(near(cam.world_to_screen_point(corners[0]), {100, 50, 5}, 0.01f));
    EXPECT_TRUE(near(cam.world_to_screen_point(corners[2]), {300, 150, 5}, 0.01f));
    glm::vec3 hit;
    // The way back: the pixel of the top right corner must give that corner's world position
    // again.
    ASSERT_TRUE(eng::ui::screen_to_world_in_rect(box, {300, 150}, &cam, hit));
    EXPECT_TRUE(near(hit, corners[2], 1e-3f));
    EXPECT_FALSE(eng::ui::rect_contains_screen_point(box, {50, 50}, &cam));
}

}  // namespace
