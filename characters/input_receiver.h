#pragma once
/// A source of a 2-axis movement input.
#include <glm/vec2.hpp>

#include "engine/core/data_asset.h"

namespace Tarnwick::Characters {

class InputReceiver : public eng::DataAsset {
public:
    /// The current input.
    virtual glm::vec2 GetInput() = 0;
    glm::vec2 Input() { return GetInput(); }
};

}  // namespace Tarnwick::Characters
