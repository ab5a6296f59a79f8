/*
 * Draws into an offscreen window, captures the frame and reads single pixels back. The fixture
 * gives each test its own window and a renderer under known grey light, so a pixel can be held
 * against its shape's colour times one factor. Tests put their draws between begin_frame and
 * end_frame, capture afterwards, and find a pixel by projecting a world point through the
 * renderer's camera. Where the surface normal is known the exact colour is expected; elsewhere
 * lit_version_of accepts a range of light factors.
 */
#include "engine/window/renderer.h"

#include <gtest/gtest.h>

#include "engine/window/error.h"
#include "engine/window/screenshot.h"
#include "offscreen_window.h"
#include "test_scene.h"

namespace {

using eng::window::Renderer;
using eng::window::Shape;

class Render : public testing::Test {
protected:
    void SetUp() override {
        window_ = wk_test::open_offscreen_window();
        // A failure here leaves SetUp at once and GoogleTest then skips the test body, so no test
        // runs with a null window_ or renderer_.
        ASSERT_NE(window_, nullptr);
        renderer_ = std::make_unique<Renderer>(*window_);
        // White light and a flat grey ambient: a lit pixel is its colour times one factor.
        renderer_->set_lighting({glm::normalize(glm::vec3(0.3f, -1.0f, 0.45f)), glm::vec3(0.75f), glm::vec3(0.35f),
                                 glm::vec3(0.35f)});
    }

    eng::window::Viewport viewport() const {
        return {float(window_->drawable_size().x), float(window_->drawable_size().y)};
    }

    glm::u8vec4 pixel_under(const eng::window::Image& frame, glm::vec3 world) const {
        // Projects through the camera the renderer holds at the time of the call, so look pixels
        // up before another begin_frame passes a different one.
        const glm::vec3 screen = world_to_screen(renderer_->camera(), viewport(), world);
        return frame.pixel_at_screen({screen.x, screen.y});
    }

    std::unique_ptr<eng::window::Window> window_;
    // Declared after window_ so that it is destroyed first: it was built on a reference to that
    // window.
    std::unique_ptr<Renderer> renderer_;
};

testing::AssertionResult near_colour(glm::u8vec4 pixel, glm::vec3 expected, int tolerance = 3) {
    // Compares in byte steps: an expected 0.45 is 114.75, rounds to 115, and with the default
    // tolerance 112 to 118 pass. Alpha is not compared.
    const glm::ivec3 want = glm::ivec3(glm::round(expected * 255.0f));
    const glm::ivec3 got{pixel.x, pixel.y, pixel.z};
    if (glm::all(glm::lessThanEqual(glm::abs(got - want), glm::ivec3(tolerance)))) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "pixel (" << got.x << ", " << got.y << ", " << got.z
                                       << ") expected (" << want.x << ", " << want.y << ", "
                                       << want.z << ")";
}

/// The pixel is `colour` times one light factor between the ambient and the full light.
testing::AssertionResult lit_version_of(glm::u8vec4 pixel, glm::vec3 colour,
                                        const eng::window::Lighting& lighting) {
    // Dividing the colour out recovers the light factor, so no channel of `colour` may be zero.
    // Under the fixture's light the factor must lie between 0.33 and 1.12. Just the x of light and
    // ambient is read, which relies on both being grey.
    const glm::vec3 factor = glm::vec3(pixel) / (colour * 255.0f);
    const float low = lighting.sky_ambient.x - 0.02f;
    const float high = lighting.sky_ambient.x + lighting.colour.x + 0.02f;
    // Each channel's factor is held against red's. The permitted gap is 0.03 + 1/51, about 0.05,
    // for a channel of 0.2, but about 0.034 for one of 0.9.
    for (int c = 0; c < 3; ++c) {
        // One step of quantisation is worth more on a dim channel.
        const float slack = 0.03f + 1.0f / (colour[c] * 255.0f);
        if (std::fabs(factor[c] - factor.x) > slack || factor[c] < low || factor[c] > high) {
            return testing::AssertionFailure()
                   << "pixel (" << int(pixel.x) << ", " << int(pixel.y) << ", " << int(pixel.z)
                   << ") is not a lit (" << colour.x << ", " << colour.y << ", " << colour.z
                   << "): light factors " << factor.x << ", " << factor.y << ", " << factor.z;
        }
    }
    return testing::AssertionSuccess();
}

TEST_F(Render, PixelUnderEachObjectHasItsLitColourAndTheSkyElsewhere) {
    wk_test::draw_scene(*renderer_);
    const eng::window::Image frame = capture_frame(*window_);
    const eng::window::Lighting& lighting = renderer_->lighting();

    for (const wk_test::SceneObject& object : wk_test::scene_objects()) {
        EXPECT_TRUE(lit_version_of(pixel_under(frame, object.position), glm::vec3(object.colour),
                                   lighting))
            << shape_name(object.shape);
    }
    // The sphere's visible point under its centre faces the eye exactly.
    const wk_test::SceneObject sphere = wk_test::scene_objects()[1];
    const glm::vec3 towards_eye = glm::normalize(renderer_->camera().position - sphere.position);
    EXPECT_TRUE(near_colour(pixel_under(frame, sphere.position),
                            lit_colour(lighting, towards_eye, glm::vec3(sphere.colour))));
    // Ground near the eye, facing straight up.
    EXPECT_TRUE(near_colour(frame.pixel_at_screen({160.0f, 4.0f}),
                            lit_colour(lighting, {0, 1, 0}, glm::vec3(wk_test::ground))));
    // Above the horizon: the clear colour, untouched by lighting.
    for (glm::vec2 corner : {glm::vec2(1.0f, 238.0f), glm::vec2(318.0f, 238.0f)}) {
        EXPECT_TRUE(near_colour(frame.pixel_at_screen(corner), glm::vec3(wk_test::sky), 1));
    }
}

TEST_F(Render, NearerObjectHidesFartherOneWhateverTheDrawOrder) {
    eng::window::Camera camera;
    camera.position = {0.0f, 0.0f, -5.0f};
    renderer_->begin_frame(wk_test::sky, camera);
    // The near box is drawn first, its front face at z = -0.5, and the large one second, its front
    // at z = 0. Without a depth test the later blue box would paint over the red one.
    renderer_->draw(Shape::box, eng::window::model_matrix({}, glm::quat(), glm::vec3(1.0f)),
                    {0.9f, 0.2f, 0.2f, 1.0f});
    renderer_->draw(Shape::box, eng::window::model_matrix({0, 0, 3}, glm::quat(), glm::vec3(6.0f)),
                    {0.2f, 0.3f, 0.9f, 1.0f});
    renderer_->end_frame();
    const eng::window::Image frame = capture_frame(*window_);
    EXPECT_TRUE(lit_version_of(pixel_under(frame, {0, 0, 0}), {0.9f, 0.2f, 0.2f},
                               renderer_->lighting()));
    // This point lies on the large box's front face; the line of sight to it passes z = -0.5 at x
    // = 1.35, clear of the small box's half width of 0.5.
    EXPECT_TRUE(lit_version_of(pixel_under(frame, {1.5f, 1.0f, 0.0f}), {0.2f, 0.3f, 0.9f},
                               renderer_->lighting()));
}

TEST_F(Render, InsideOfAShapeIsCulled) {
    // Every face of a box around the eye is a back face: nothing of it shows.
    renderer_->begin_frame(wk_test::sky, eng::window::Camera{});
    for (Shape shape : {Shape::box, Shape::sphere, Shape::capsule}) {
        renderer_->draw(shape, eng::window::model_matrix({}, glm::quat(), glm::vec3(4.0f)),
                        {0.9f, 0.2f, 0.2f, 1.0f});
    }
    renderer_->end_frame();
    const eng::window::Image frame = capture_frame(*window_);
    for (glm::vec2 at : {glm::vec2(160, 120), glm::vec2(5, 5), glm::vec2(300, 230)}) {
        EXPECT_TRUE(near_colour(frame.pixel_at_screen(at), glm::vec3(wk_test::sky), 1));
    }
}

TEST_F(Render, CallsOutOfOrderAreRefused) {
    const glm::mat4 model(1.0f);
    EXPECT_THROW(renderer_->draw(Shape::box, model, glm::vec4(1.0f)), eng::window::Error);
    EXPECT_THROW(renderer_->end_frame(), eng::window::Error);
    renderer_->begin_frame(wk_test::sky, eng::window::Camera{});
    // The refused call must leave the open frame intact, since the end_frame below has to succeed.
    EXPECT_THROW(renderer_->begin_frame(wk_test::sky, eng::window::Camera{}), eng::window::Error);
    renderer_->end_frame();
    EXPECT_FALSE(renderer_->in_frame());
}

}  // namespace
