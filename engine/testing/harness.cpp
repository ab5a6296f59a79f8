#include "engine/testing/harness.h"

namespace eng::testing {

Harness::Harness(double frame_time) : world_(std::make_unique<World>()), driver_(*world_, frame_time) {}

Harness::~Harness() { world_.reset(); }

}  // namespace eng::testing
