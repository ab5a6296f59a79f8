#pragma once
/// Announces the player's first joystick movement in a scene, then removes itself.
#include "engine/core/component.h"
#include "engine/event/event.h"

namespace Tarnwick::Woldkeep {

class FirstInputCheck : public eng::Component {
public:
    inline static eng::StaticEvent<> OnPlayerFirstInput;
    /// The joystick deflection that counts as input.
    float magnitude = 0.3f;
    void on_frame() override;
};

}  // namespace Tarnwick::Woldkeep
