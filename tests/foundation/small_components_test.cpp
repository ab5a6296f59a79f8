/*
 * Adds small helper components to objects in a bare world and checks what they do to their
 * surroundings: a billboard turns with the main camera, a label takes the application version, and
 * a canvas gets its camera. The cameras are found by tag, so each is tagged before the helper is
 * added.
 */
#include "foundation/small_components.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/world.h"
#include "engine/math/rotation.h"
#include "engine/platform/app_info.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text_label.h"

namespace {

using namespace Tarnwick::Utils;

TEST(SmallComponents, ABillboardFacesAlongTheCameraAndTheVersionLabelShowsTheVersion) {
    eng::testing::Harness h;
    eng::SceneObject& camera = h.world().create_object("Camera");
    camera.set_tag("MainCamera");
    camera.add_component<eng::render::Camera>();
    // A camera tilted downwards, so a sign that kept its default direction would fail the check.
    camera.transform().set_rotation(eng::mathf::look_rotation({0.0f, -1.0f, 1.0f}));
    eng::SceneObject& sign = h.world().create_object("Sign");
    sign.add_component<Billboard>();
    eng::SceneObject& label = h.world().create_object("Version");
    label.add_component<eng::ui::TextLabel>();
    label.add_component<GetBundleVersion>();
    h.step(2);
    const glm::vec3 f = sign.transform().forward();
    // Both vectors have length 1, so a dot product of 1 means the sign's forward is exactly
    // opposite to the camera's.
    EXPECT_NEAR(glm::dot(f, -camera.transform().forward()), 1.0f, 1e-4f);
    EXPECT_EQ(label.get_component<eng::ui::TextLabel>()->text, eng::app_info::version());
}

TEST(SmallComponents, TheWorldSpaceHelperGivesItsCanvasTheCanvasCamera) {
    eng::testing::Harness h;
    eng::SceneObject& camera = h.world().create_object("CanvasCam");
    camera.set_tag("CanvasCamera");
    auto& cam = camera.add_component<eng::render::Camera>();
    eng::SceneObject& canvas = h.world().create_object("Canvas");
    canvas.add_component<eng::ui::Canvas>();
    canvas.add_component<WorldSpaceHelper>();
    // No frame has been stepped: the camera is assigned while the helper is being added, so it
    // must exist by then.
    EXPECT_EQ(canvas.get_component<eng::ui::Canvas>()->camera.get(), &cam);
}

}  // namespace
