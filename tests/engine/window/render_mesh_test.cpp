// Meshes with parts and blend shapes, and blob shadows, as the GPU draws them.
#include <gtest/gtest.h>

#include "engine/mesh/mesh_builder.h"
#include "engine/window/renderer.h"
#include "engine/window/screenshot.h"
#include "offscreen_window.h"
#include "test_scene.h"

namespace {

using eng::window::Renderer;

// Renders meshes and shadows offscreen and reads back the pixel under a world point. The light is
// set so that an upward face shows exactly its own colour (0.4 ambient + 0.6 direct = 1), which
// lets tests seen from above compare with plain material colours.
class RenderMesh : public testing::Test {
  protected:
    void SetUp() override {
        window_ = wk_test::open_offscreen_window();
        ASSERT_NE(window_, nullptr);
        renderer_ = std::make_unique<Renderer>(*window_);
        // Light from straight above, no ambient tint: an upward face shows ambient + light.
        renderer_->set_lighting({{0, -1, 0}, glm::vec3(0.6f), glm::vec3(0.4f), glm::vec3(0.4f)});
    }

    /// The pixel under a world point in the last frame.
    glm::ivec3 at(const eng::window::Image& frame, glm::vec3 world) const {
        // Uses the renderer's current camera, so a frame has to be probed before another one
        // begins with a different view.
        const eng::window::Viewport vp{float(window_->drawable_size().x), float(window_->drawable_size().y)};
        const glm::vec3 s = world_to_screen(renderer_->camera(), vp, world);
        return glm::ivec3(glm::u8vec3(frame.pixel_at_screen({s.x, s.y})));
    }

    /// Looking straight down from above onto the XZ plane.
    static eng::window::Camera top_camera() {
        eng::window::Camera camera;
        camera.position = {0.0f, 10.0f, 0.0f};
        // Looking along -Y, the up vector cannot be Y as well; +Z is used, so it points up on the
        // screen.
        camera.rotation = glm::quatLookAtLH(glm::vec3(0, -1, 0), glm::vec3(0, 0, 1));
        return camera;
    }

    std::unique_ptr<eng::window::Window> window_;
    std::unique_ptr<Renderer> renderer_;
};

// Compares in bytes with a few steps of tolerance per channel for shading and rounding; checks
// against the sky colour pass 1 instead, as no light is involved there.
testing::AssertionResult close_to(glm::ivec3 got, glm::vec3 want, int tolerance = 3) {
    const glm::ivec3 w = glm::ivec3(glm::round(glm::clamp(want, 0.0f, 1.0f) * 255.0f));
    if (glm::all(glm::lessThanEqual(glm::abs(got - w), glm::ivec3(tolerance))))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "pixel (" << got.x << ", " << got.y << ", " << got.z
                                       << ") expected (" << w.x << ", " << w.y << ", " << w.z << ")";
}

TEST_F(RenderMesh, EachPartIsDrawnInItsColourAndABlendShapeMovesItsVertices) {
    eng::mesh::MeshBuilder b("two boxes");
    b.part("left", {1, 1, 1, 1});
    b.box({-2, 0, 0}, glm::vec3(1.0f));
    b.part("right", {0.2f, 0.8f, 0.3f, 1});
    const int slide = b.blend_shape("slide");
    // Marks where the second box starts, so that offset_since gives the shape's offset to that box
    // alone and the left one stays still.
    const std::size_t mark = b.vertex_count();
    b.box({2, 0, 0}, glm::vec3(1.0f));
    b.offset_since(slide, mark, [](const eng::mesh::Vertex&) { return glm::vec3(0, 0, 3); });
    const eng::mesh::Mesh mesh = b.finish();
    const glm::vec4 colours[] = {{0.9f, 0.1f, 0.1f, 1.0f}};  // the second part keeps its own colour

    renderer_->begin_frame(wk_test::sky, top_camera());
    // Without weights the mesh is drawn at rest, so the spot at z = 3 still shows the sky.
    renderer_->draw_mesh(mesh, glm::mat4(1.0f), colours);
    renderer_->end_frame();
    eng::window::Image frame = capture_frame(*window_);
    const float light = 1.0f;  // 0.4 ambient + 0.6 from above on a top face
    // Unit boxes centred at height 0 have their top faces at y = 0.5, which is what the camera
    // sees.
    EXPECT_TRUE(close_to(at(frame, {-2, 0.5f, 0}), glm::vec3(0.9f, 0.1f, 0.1f) * light));
    EXPECT_TRUE(close_to(at(frame, {2, 0.5f, 0}), glm::vec3(0.2f, 0.8f, 0.3f) * light));
    EXPECT_TRUE(close_to(at(frame, {2, 0.5f, 3}), glm::vec3(wk_test::sky), 1));

    renderer_->begin_frame(wk_test::sky, top_camera());
    // A weight of 1 applies the full offset: the right box moves from z = 0 to z = 3 and leaves
    // sky behind.
    renderer_->draw_mesh(mesh, glm::mat4(1.0f), colours, {1.0f, 0.0f});
    renderer_->end_frame();
    frame = capture_frame(*window_);
    EXPECT_TRUE(close_to(at(frame, {2, 0.5f, 3}), glm::vec3(0.2f, 0.8f, 0.3f))) << "slid by its blend shape";
    EXPECT_TRUE(close_to(at(frame, {2, 0.5f, 0}), glm::vec3(wk_test::sky), 1));
    EXPECT_TRUE(close_to(at(frame, {-2, 0.5f, 0}), {0.9f, 0.1f, 0.1f})) << "the other part stays";
    // Both frames drew the same mesh, so the second one has to reuse the first upload; the weights
    // alone do not cause a new one.
    EXPECT_EQ(renderer_->uploaded_meshes(), 1u) << "uploaded once";
}

TEST_F(RenderMesh, AMirroredModelStillShowsItsOutside) {
    renderer_->begin_frame(wk_test::sky, top_camera());
    // A negative x scale reverses the winding of the triangles. If culling did not allow for that,
    // the top face would be dropped and the camera would look into the box.
    renderer_->draw(eng::window::Shape::box,
                    eng::window::model_matrix({0, 0, 0}, glm::quat(1, 0, 0, 0), {-2, 1, 2}),
                    {0.9f, 0.1f, 0.1f, 1.0f});
    renderer_->end_frame();
    EXPECT_TRUE(close_to(at(capture_frame(*window_), {0, 0.5f, 0}), {0.9f, 0.1f, 0.1f}));
}

TEST_F(RenderMesh, ABlobShadowDarkensTheGroundUnderItsObjectButNotWhatStandsInFront) {
    const eng::render::ShadowDraw shadow{
        .centre = {0, 0, 0}, .axis_x = {1.5f, 0}, .axis_z = {0, 1.5f}, .opacity = 0.5f, .softness = 0.5f};
    const glm::vec4 ground{0.5f, 0.6f, 0.45f, 1.0f};
    renderer_->begin_frame(wk_test::sky, top_camera());
    renderer_->draw(eng::window::Shape::plane,
                    eng::window::model_matrix({}, glm::quat(1, 0, 0, 0), glm::vec3(20)), ground);
    // A post standing in the middle of the shadow.
    renderer_->draw(eng::window::Shape::box,
                    eng::window::model_matrix({0.9f, 1, 0}, glm::quat(1, 0, 0, 0), {0.3f, 2, 0.3f}),
                    {0.9f, 0.9f, 0.9f, 1});
    // The shadow is submitted after the ground and the post, so depth has to keep it off the post.
    renderer_->draw_shadows({&shadow, 1});
    renderer_->end_frame();
    const eng::window::Image frame = capture_frame(*window_);
    const glm::vec3 lit_ground = glm::vec3(ground);  // 0.4 + 0.6 straight from above
    // At opacity 0.5 the middle is half ground and half shadow tint: green is 0.6 * 0.5 + 0.08 *
    // 0.5 = 0.34.
    const glm::vec3 darkest = lit_ground * (1.0f - 0.5f) + glm::vec3(0.06f, 0.08f, 0.12f) * 0.5f;
    EXPECT_TRUE(close_to(at(frame, {0, 0, 0}), darkest)) << "dark at its middle";
    // 1.2 of the 1.5 radius lies in the soft part, so green must fall strictly between 91 and 148,
    // where the middle has about 87 and bare ground 153.
    const glm::ivec3 rim = at(frame, {-1.2f, 0, 0});
    EXPECT_LT(rim.y, int(lit_ground.y * 255) - 5) << "still shaded near the rim";
    EXPECT_GT(rim.y, int(darkest.y * 255) + 5) << "but softer";
    EXPECT_TRUE(close_to(at(frame, {-1.6f, 0, 0}), lit_ground)) << "nothing beyond its edge";
    // The post's top at y = 2 is seen from height 10 over the ground point x = 0.9 * 10 / 8 =
    // 1.125, inside the shadow's radius, so a shadow drawn without regard to depth would darken
    // it.
    EXPECT_TRUE(close_to(at(frame, {0.9f, 2, 0}), {0.9f, 0.9f, 0.9f})) << "the post in front is not darkened";
}

TEST_F(RenderMesh, DrawingOutsideAFrameIsRefused) {
    const eng::mesh::Mesh& box = eng::window::shape_mesh(eng::window::Shape::box);
    // No begin_frame has been called, so both calls must throw, even the one with an empty list of
    // shadows.
    EXPECT_THROW(renderer_->draw_mesh(box, glm::mat4(1.0f), {}), eng::window::Error);
    EXPECT_THROW(renderer_->draw_shadows({}), eng::window::Error);
}

}  // namespace
