/*
 * Draws particles and lines over a rendered frame in an offscreen window and checks single pixels
 * of the captured image. Each frame goes through the renderer first and the effects drawer second,
 * so the effects can be hidden by shapes already drawn. Tests place objects in the harness world,
 * take a frame, and look up the pixel under a world point with the camera of that frame.
 */
#include "engine/window/fx_drawing.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_system.h"
#include "engine/testing/harness.h"
#include "engine/window/renderer.h"
#include "engine/window/screenshot.h"
#include "offscreen_window.h"
#include "test_scene.h"

namespace {

// Allows one step of difference per channel, because a colour may fall between two byte values:
// 0.9 is 229.5 of 255, so both 229 and 230 pass. Alpha is not compared.
testing::AssertionResult shows(glm::ivec3 pixel, glm::vec4 colour) {
    const glm::ivec3 want(glm::round(glm::vec3(colour) * 255.0f));
    if (glm::all(glm::lessThanEqual(glm::abs(pixel - want), glm::ivec3(1)))) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "pixel (" << pixel.x << ", " << pixel.y << ", " << pixel.z << "), expected ("
                                       << want.x << ", " << want.y << ", " << want.z << ")";
}

using eng::fx::LineRenderer;
using eng::fx::ParticleSystem;

constexpr glm::vec4 red{0.9f, 0.1f, 0.1f, 1.0f};
constexpr glm::vec4 blue{0.1f, 0.2f, 0.9f, 1.0f};

class FxDrawing : public testing::Test {
protected:
    void SetUp() override {
        window_ = wk_test::open_offscreen_window();
        ASSERT_NE(window_, nullptr);
        renderer_ = std::make_unique<eng::window::Renderer>(*window_);
    }

    // One frame: `shapes` by the renderer, then the effects.
    eng::window::Image frame(const std::function<void(eng::window::Renderer&)>& shapes = {}) {
        // The effects are drawn after end_frame but before the capture, with the camera and
        // viewport that the renderer still holds from begin_frame.
        renderer_->begin_frame(wk_test::sky, wk_test::scene_camera());
        if (shapes) shapes(*renderer_);
        renderer_->end_frame();
        fx_.draw(h_.world(), renderer_->camera(), renderer_->viewport());
        return capture_frame(*window_);
    }
    // Projects the world point with the last frame's camera, so the image must come from that
    // frame.
    glm::ivec3 at(const eng::window::Image& image, glm::vec3 world) const {
        const glm::vec3 s = world_to_screen(renderer_->camera(), renderer_->viewport(), world);
        return glm::ivec3(glm::u8vec3(image.pixel_at_screen({s.x, s.y})));
    }

    // One motionless red particle at the origin: zero speed and a zero emitter radius leave it
    // nowhere else to go. The object is inactive while it is configured, so the system first
    // becomes active with these settings, and with play_on_awake off the single emit is the only
    // source of particles.
    ParticleSystem& square_at_origin() {
        auto& obj = h_.world().create_object("Particle");
        obj.set_active(false);
        auto& ps = obj.add_component<ParticleSystem>();
        ps.main.play_on_awake = false;
        ps.main.start_speed = eng::fx::Range(0.0f);
        ps.main.start_size = eng::fx::Range(1.0f);
        ps.main.start_colour = red;
        ps.shape.radius = 0.0f;
        ps.renderer.sprite = eng::fx::ParticleSprite::square;
        obj.set_active(true);
        ps.emit(1);
        return ps;
    }

    eng::testing::Harness h_;
    std::unique_ptr<eng::window::Window> window_;
    std::unique_ptr<eng::window::Renderer> renderer_;
    // Members are destroyed in reverse order, so the drawer and the renderer go before the window
    // they draw into. The drawer is also constructed before SetUp opens that window.
    eng::window::FxDrawer fx_;
};

TEST_F(FxDrawing, AParticleIsAQuadAtItsPlaceHiddenBehindNearerShapes) {
    square_at_origin();
    const eng::window::Image shown = frame();
    EXPECT_EQ(fx_.particles_drawn(), 1u);
    EXPECT_TRUE(shows(at(shown, {0, 0, 0}), red));
    EXPECT_TRUE(shows(at(shown, {0.35f, 0.35f, 0}), red));  // inside the quad
    EXPECT_TRUE(shows(at(shown, {1.5f, 0, 0}), wk_test::sky));

    // A box between the eye and the particle hides it.
    const eng::window::Image hidden = frame([](eng::window::Renderer& r) {
        r.draw(eng::window::Shape::box, eng::window::model_matrix({0, 0.4f, -2}, glm::quat(), glm::vec3(1.0f)),
               {0.2f, 0.8f, 0.3f, 1.0f});
    });
    // Neither red nor sky means the box covers the pixel; its exact shade depends on the lighting
    // and is not compared.
    EXPECT_FALSE(shows(at(hidden, {0, 0, 0}), red));
    EXPECT_FALSE(shows(at(hidden, {0, 0, 0}), wk_test::sky));
}

TEST_F(FxDrawing, ADashedLineShowsItsDashesAndScrolls) {
    auto& line = h_.world().create_object("Line").add_component<LineRenderer>();
    line.set_positions(std::vector<glm::vec3>{{-3, 0, 0}, {3, 0, 0}});
    // A width of 0.6 reaches 0.3 to either side, so the probe at z = 1 below misses the line.
    line.style.start_width = line.style.end_width = 0.6f;
    line.style.start_colour = line.style.end_colour = blue;
    line.style.pattern = eng::fx::LinePattern::dashes;
    line.style.dash_length = 1.0f;
    line.style.gap_length = 1.0f;
    line.style.scroll_speed = 1.0f;

    // Dashes over [0, 1), [2, 3) ... from the first point, at x = -3.
    const eng::window::Image before = frame();
    EXPECT_EQ(fx_.lines_drawn(), 1u);
    // x = -2.5 is 0.5 along the line, inside the first dash; x = -1.5 is 1.5 along, inside the
    // first gap.
    EXPECT_TRUE(shows(at(before, {-2.5f, 0, 0}), blue));
    EXPECT_TRUE(shows(at(before, {-1.5f, 0, 0}), wk_test::sky));
    EXPECT_TRUE(shows(at(before, {-2.5f, 0, 1.0f}), wk_test::sky));  // beside the line

    // One second at speed 1 shifts the pattern by 1, half its period of 2, so the result is the
    // same whichever way it scrolls.
    line.advance(1.0f);  // one dash length on: dashes and gaps swap
    const eng::window::Image after = frame();
    EXPECT_TRUE(shows(at(after, {-2.5f, 0, 0}), wk_test::sky));
    EXPECT_TRUE(shows(at(after, {-1.5f, 0, 0}), blue));

    line.scene_object().set_active(false);
    // The count belongs to the latest draw, so another frame is needed to see it drop.
    frame();
    EXPECT_EQ(fx_.lines_drawn(), 0u);
}

}  // namespace
