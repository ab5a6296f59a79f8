/*
 * Keeps the cameras on whichever character is controlled. Two static events pick the target, and
 * each handler sets it on the follow camera, then hands it to `Retarget` for the virtual cameras.
 * Nothing is retargeted on creation, so the authored targets stand until control first changes.
 */
#include "game/focus_camera.h"

#include "engine/camera/virtual_camera.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "engine/render/follow_camera.h"
#include "game/player_control_changer.h"

namespace Tarnwick::Woldkeep {

void FocusCamera::on_create() {
    if (!followCamera)
        eng::log::error("[FocusCamera] " + name() + ": no followCamera set; the view never changes");
    PlayerControlChanger::OnFocusChangedToHuman.add(this, &FocusCamera::FollowHuman);
    PlayerControlChanger::OnFocusChangedToDog.add(this, &FocusCamera::FollowDog);
}

void FocusCamera::on_destroy() {
    PlayerControlChanger::OnFocusChangedToHuman.remove(this, &FocusCamera::FollowHuman);
    PlayerControlChanger::OnFocusChangedToDog.remove(this, &FocusCamera::FollowDog);
}

void FocusCamera::Retarget(const eng::Ref<eng::SceneObject>& target) {
    // Empty entries in the list are skipped.
    for (const auto& camera : virtualCameras)
        if (camera) camera->follow = target;
}

void FocusCamera::FollowHuman() {
    // A missing follow camera does not stop the virtual cameras from being retargeted.
    if (eng::render::FollowCamera* camera = followCamera.get()) camera->target = humanTarget;
    Retarget(humanTarget);
}

void FocusCamera::FollowDog() {
    if (eng::render::FollowCamera* camera = followCamera.get()) camera->target = dogTarget;
    Retarget(dogTarget);
}

}  // namespace Tarnwick::Woldkeep

using Tarnwick::Woldkeep::FocusCamera;
WK_COMPONENT(FocusCamera, "Tarnwick.Woldkeep.FocusCamera") {
    f.field("followCamera", &FocusCamera::followCamera);
    f.field("humanTarget", &FocusCamera::humanTarget);
    f.field("dogTarget", &FocusCamera::dogTarget);
    f.field("virtualCameras", &FocusCamera::virtualCameras);
}
