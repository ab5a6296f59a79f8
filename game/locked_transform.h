#pragma once
/// Pins its scene object to a fixed local offset under its parent, unrotated and unscaled.
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace Tarnwick::Woldkeep {

class LockedTransform : public eng::Component {
public:
    glm::vec3 positionOffset{0.0f};
    void on_frame() override;
};

}  // namespace Tarnwick::Woldkeep
