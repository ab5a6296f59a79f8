// Components of the demo scene: the engine at work before the farm exists.
#include <cmath>

#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "engine/routine/routine.h"

namespace demo {

/// Moves its object on a circle around where it started.
class Orbiter : public eng::Component {
public:
    float radius = 2.0f;
    float degreesPerSecond = 90.0f;

    void on_create() override { centre_ = transform().position(); }
    void on_frame() override {
        angle_ += glm::radians(degreesPerSecond) * eng::time::delta_time();
        transform().set_position(centre_ + glm::vec3(std::cos(angle_), 0, std::sin(angle_)) * radius);
    }

private:
    glm::vec3 centre_{0};
    float angle_ = 0;
};

/// Logs a line every `interval` seconds of game time from a routine.
class Ticker : public eng::Component {
public:
    float interval = 1.0f;
    std::string message = "tick";

    void on_start() override { start_routine(Tick()); }

private:
    eng::Routine Tick() {
        for (int n = 1;; ++n) {
            co_await eng::wait_seconds(interval);
            eng::log::info("[Ticker] " + message + " " + std::to_string(n) + " at " +
                           std::to_string(eng::time::time()) + " s");
        }
    }
};

}  // namespace demo

WK_COMPONENT(demo::Orbiter, "Demo.Orbiter") {
    f.field("radius", &demo::Orbiter::radius);
    f.field("degreesPerSecond", &demo::Orbiter::degreesPerSecond);
}
WK_COMPONENT(demo::Ticker, "Demo.Ticker") {
    f.field("interval", &demo::Ticker::interval);
    f.field("message", &demo::Ticker::message);
}
