// The demo's on-screen stick steers a puck on the ground, kept within `range` of where it started.
#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/time/clock.h"
#include "input/joystick_widgets.h"

namespace demo {

class StickMover : public eng::Component {
  public:
    float speed = 3;
    float range = 3;
    // The puck's position at start is the centre of its range for good.
    void on_start() override { home_ = transform().position(); }
    void on_frame() override {
        if (!Tarnwick::Inputs::JoystickInputManager::HasInput()) return;
        const glm::vec2 in = Tarnwick::Inputs::JoystickInputManager::GetInput();
        // The stick's y axis drives z, so the puck moves over the ground; delta_time() makes speed
        // a distance per second.
        glm::vec3 p = transform().position() + glm::vec3(in.x, 0, in.y) * speed * eng::time::delta_time();
        glm::vec3 away = p - home_;
        away.y = 0;
        // With range 3, an offset of (4, 0, 3) has length 5 and is cut to (2.4, 0, 1.8); the last
        // term keeps the puck's own height.
        if (glm::length(away) > range)
            p = home_ + glm::normalize(away) * range + glm::vec3(0, p.y - home_.y, 0);
        transform().set_position(p);
    }

  private:
    glm::vec3 home_{0.0f};
};

}  // namespace demo

WK_COMPONENT(demo::StickMover, "Demo.StickMover") {
    f.field("speed", &demo::StickMover::speed);
    f.field("range", &demo::StickMover::range);
}
