#pragma once
/// A target for spawners and brains to steer to; reached within 0.5 units horizontally, and
/// cleared once reached.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Tarnwick::ForgewellFramework {

class TargetHolder : public eng::Component {
public:
    eng::Ref<eng::SceneObject> target;

    eng::SceneObject* Target() const { return target.get(); }
    void SetTarget(eng::SceneObject* value) { target = eng::Ref<eng::SceneObject>(value); }
    /// No target, or the target is closer than 0.5 on the ground plane.
    bool ReachedTarget() const;

    void on_frame() override;
};

}  // namespace Tarnwick::ForgewellFramework
