#pragma once
/// The world system that runs the virtual cameras and brains each frame, in the render phase
/// (after every hook, routine and library update of the frame): first every live virtual camera
/// tracks its targets, then every brain moves its camera. Cameras and brains join while enabled.
#include <vector>

#include "engine/core/world.h"

namespace eng::camera {

class VirtualCamera;
class CameraBrain;

class CameraSystem final : public System {
public:
    void add(VirtualCamera& c);
    void remove(VirtualCamera& c);
    void add(CameraBrain& b);
    void remove(CameraBrain& b);
    /// Live virtual cameras, in the order they were enabled.
    const std::vector<VirtualCamera*>& cameras() const { return cameras_; }
    /// Hands out activation numbers (the tie-break between equal priorities).
    std::uint64_t next_activation() { return ++activations_; }

    void render() override;
    int order() const override { return -100; }

private:
    std::vector<VirtualCamera*> cameras_;
    std::vector<CameraBrain*> brains_;
    std::uint64_t activations_ = 0;
};

}  // namespace eng::camera
