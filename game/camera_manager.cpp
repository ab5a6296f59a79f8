/*
 * Selects the view by switching the scene objects of virtual cameras on and off. The two area
 * events lead to ChangeCamera, which asks the brain which camera is live and so keeps no record of
 * its own.
 */
#include "game/camera_manager.h"

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/data/fields.h"
#include "game/player_area_changer.h"

namespace Tarnwick::Woldkeep {

void CameraManager::on_create() {
    PlayerAreaChanger::OnEnterManagementArea.add(this, &CameraManager::ToManagement);
    PlayerAreaChanger::OnEnterHerdingArea.add(this, &CameraManager::ToHerding);
}

void CameraManager::on_destroy() {
    PlayerAreaChanger::OnEnterManagementArea.remove(this, &CameraManager::ToManagement);
    PlayerAreaChanger::OnEnterHerdingArea.remove(this, &CameraManager::ToHerding);
}

void CameraManager::ChangeCamera(eng::camera::VirtualCamera* camera) {
    // The comparison with the requested camera avoids switching a live camera off and on again. A
    // null request still turns the live one off, and without a brain nothing is deactivated.
    if (brain)
        if (eng::camera::VirtualCamera* live = brain->live_camera(); live != nullptr && live != camera)
            live->scene_object().set_active(false);
    if (camera != nullptr) camera->scene_object().set_active(true);
}

}  // namespace Tarnwick::Woldkeep

using Tarnwick::Woldkeep::CameraManager;
WK_COMPONENT(CameraManager, "Tarnwick.Woldkeep.CameraManager") {
    f.field("brain", &CameraManager::brain);
    f.field("managementCamera", &CameraManager::managementCamera);
    f.field("herdingCamera", &CameraManager::herdingCamera);
}
