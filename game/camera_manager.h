#pragma once
/// Switches the view between the herding camera (out on the field) and the management camera (in
/// the yard) when the player crosses between the areas; the brain blends from one to the other.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng::camera {
class CameraBrain;
class VirtualCamera;
}  // namespace eng::camera

namespace Tarnwick::Woldkeep {

class CameraManager : public eng::Component {
  public:
    eng::Ref<eng::camera::CameraBrain> brain;
    eng::Ref<eng::camera::VirtualCamera> managementCamera;
    eng::Ref<eng::camera::VirtualCamera> herdingCamera;

    /// Deactivates the brain's live camera (if any), then activates `camera`'s object.
    void ChangeCamera(eng::camera::VirtualCamera* camera);

    void on_create() override;
    void on_destroy() override;

  private:
    void ToManagement() { ChangeCamera(managementCamera.get()); }
    void ToHerding() { ChangeCamera(herdingCamera.get()); }
};

}  // namespace Tarnwick::Woldkeep
