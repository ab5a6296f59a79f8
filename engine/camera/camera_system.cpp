/*
 * Holds the enabled cameras and brains and updates them each frame, cameras first so that the
 * brains read shots from this frame. Adding twice has no effect.
 */
#include "engine/camera/camera_system.h"

#include <algorithm>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/time/clock.h"

namespace eng::camera {

void CameraSystem::add(VirtualCamera& c) {
    if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.push_back(&c);
}
void CameraSystem::remove(VirtualCamera& c) { std::erase(cameras_, &c); }
void CameraSystem::add(CameraBrain& b) {
    if (std::find(brains_.begin(), brains_.end(), &b) == brains_.end()) brains_.push_back(&b);
}
void CameraSystem::remove(CameraBrain& b) { std::erase(brains_, &b); }

void CameraSystem::render() {
    const float dt = time::delta_time();
    // Indexing with a fresh size stays valid if an update adds a camera and the vector
    // reallocates.
    for (std::size_t i = 0; i < cameras_.size(); ++i) cameras_[i]->update(dt);
    for (std::size_t i = 0; i < brains_.size(); ++i) brains_[i]->update(dt);
}

}  // namespace eng::camera
