#pragma once
/// The input moment of the frame as a world system: latches the devices, then dispatches the
/// input actions' phases. Installed by the app and the test harness:
///   world.system<eng::input::InputStep>();
#include "engine/core/world.h"

namespace eng::input {

class InputStep final : public System {
public:
    void input() override;
    /// Before UI pointer dispatch and other input systems.
    int order() const override { return -100; }
};

}  // namespace eng::input
