#pragma once
/// The test harness: a fresh world stepped headless, with its log captured. Static events and
/// caches are reset after every test by the test main.
///
///   eng::testing::Harness h;
///   auto& obj = h.world().create_object("Thing");
///   obj.add_component<MyComponent>();
///   h.step(3);
///   EXPECT_TRUE(h.log().contains("[MyComponent] ready"));
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/time/headless_driver.h"

#include <glm/glm.hpp>

namespace eng::testing {

class Harness {
public:
    explicit Harness(double frame_time = 1.0 / 30.0);
    ~Harness();

    World& world() { return *world_; }
    HeadlessDriver& driver() { return driver_; }
    log::Capture& log() { return log_; }

    /// Steps `frames` frames of the fixed frame time.
    void step(int frames = 1) { driver_.step(frames); }
    /// Steps frames until `seconds` have passed.
    void run_seconds(double seconds) { driver_.run_seconds(seconds); }
    /// One frame of a given length (for long-frame cases).
    void step_frame(double seconds) { world_->step_frame(seconds); }
    // Input through the same devices a player's touches reach (pixels, origin bottom-left).
    /// Puts a finger down; it is seen at the next frame.
    void touch_down(glm::vec2 position);
    void touch_move(glm::vec2 position);
    void touch_up();
    /// A drag from `from` to `to` over `frames` frames (finger down, moves, stays down).
    void drag(glm::vec2 from, glm::vec2 to, int frames);

    /// Destroys everything with its hooks, as the application's end does.
    void shutdown() { world_->shutdown(); }

private:
    log::Capture log_;
    std::unique_ptr<World> world_;
    HeadlessDriver driver_;
    glm::vec2 finger_{0, 0};
    bool finger_down_ = false;
};

}  // namespace eng::testing
