/*
 * Drives a world with one simulated finger. Touch calls reach the touchscreen device at once, but
 * frames pass only through stepping, which drag does between its moves.
 */
#include "engine/testing/harness.h"

#include "engine/input/devices.h"
#include "engine/input/input_step.h"

namespace eng::testing {

namespace {
constexpr eng::input::TouchId kFinger = 1;
}

Harness::Harness(double frame_time) : world_(std::make_unique<World>()), driver_(*world_, frame_time) {
    world_->system<input::InputStep>();
}

// The world goes first, while the driver built on it still exists.
Harness::~Harness() { world_.reset(); }

void Harness::touch_down(glm::vec2 position) {
    input::touchscreen().begin_touch(kFinger, position);
    finger_ = position;
    finger_down_ = true;
}

void Harness::touch_move(glm::vec2 position) {
    if (!finger_down_) return;
    input::touchscreen().move_touch(kFinger, position);
    finger_ = position;
}

void Harness::touch_up() {
    if (!finger_down_) return;
    input::touchscreen().end_touch(kFinger, finger_);
    finger_down_ = false;
}

void Harness::drag(glm::vec2 from, glm::vec2 to, int frames) {
    // A finger already resting at `from` keeps its touch, so drags can be chained.
    if (!finger_down_ || finger_ != from) touch_down(from);
    step();
    for (int i = 1; i <= frames; ++i) {
        touch_move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        step();
    }
}

}  // namespace eng::testing
