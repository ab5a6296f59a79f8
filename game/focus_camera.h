#pragma once
/// Points a following camera at the character the player controls: the dog while control is with
/// the dog (`PlayerControlChanger::OnFocusChangedToDog`), the herder again when it comes back.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng::render {
class FollowCamera;
}
namespace eng::camera {
class VirtualCamera;
}

namespace Tarnwick::Woldkeep {

class FocusCamera : public eng::Component {
  public:
    /// The camera rig to retarget (authored).
    eng::Ref<eng::render::FollowCamera> followCamera;
    /// What it follows while the herder is controlled, and while the dog is.
    eng::Ref<eng::SceneObject> humanTarget;
    eng::Ref<eng::SceneObject> dogTarget;
    /// Virtual cameras that follow the controlled character too.
    std::vector<eng::Ref<eng::camera::VirtualCamera>> virtualCameras;

    void on_create() override;
    void on_destroy() override;

  private:
    void FollowHuman();
    void FollowDog();
    void Retarget(const eng::Ref<eng::SceneObject>& target);
};

}  // namespace Tarnwick::Woldkeep
