#pragma once
/// The scene's sun: a directional light shining along its object's forward axis (+Z turned by
/// the transform), with the ambient light of the sky and the ground. The first active, enabled
/// light of a world lights it; a world without one is lit by `Lighting`'s defaults.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/lighting.h"

namespace eng {
class World;
}

namespace eng::render {

class DirectionalLight : public Component {
  public:
    /// Colour of the light (linear RGB), times `intensity`.
    glm::vec3 colour{1.0f, 0.95f, 0.85f};
    float intensity = 0.82f;
    /// Ambient light on surfaces facing up ("skyAmbient") and down ("groundAmbient").
    glm::vec3 sky_ambient = Lighting{}.sky_ambient;
    glm::vec3 ground_ambient = Lighting{}.ground_ambient;

    /// The unit direction the light travels in the world.
    glm::vec3 direction() const;
    /// This light as a frame's lighting (colour × intensity, negative values taken as 0).
    Lighting lighting() const;
};

/// The lighting of `world`: its first active, enabled DirectionalLight, else the defaults.
Lighting scene_lighting(const World& world);

}  // namespace eng::render
