#pragma once
/// The light a frame is drawn with: one directional light and an ambient term that runs from a
/// ground colour (surfaces facing down) to a sky colour (surfaces facing up). Plain data, read by
/// the window's renderer; `lit_colour` is the shading rule it applies, for tests and tools.
#include <glm/glm.hpp>

namespace eng::render {

struct Lighting {
    /// Direction the light travels (unit length).
    glm::vec3 direction = glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f));
    /// Colour times intensity of the directional light.
    glm::vec3 colour{0.78f, 0.74f, 0.66f};
    /// Ambient light on a surface facing straight up.
    glm::vec3 sky_ambient{0.46f, 0.5f, 0.56f};
    /// Ambient light on a surface facing straight down.
    glm::vec3 ground_ambient{0.3f, 0.28f, 0.24f};
};

/// The ambient light reaching a surface with unit `normal`: ground → sky as the normal turns up.
inline glm::vec3 ambient_light(const Lighting& lighting, glm::vec3 normal) {
    return glm::mix(lighting.ground_ambient, lighting.sky_ambient, normal.y * 0.5f + 0.5f);
}

/// The colour of a surface of base colour `rgb` with unit outward `normal`:
/// rgb × (ambient(normal) + colour × max(0, normal · −direction)), each channel clamped to [0, 1].
inline glm::vec3 lit_colour(const Lighting& lighting, glm::vec3 normal, glm::vec3 rgb) {
    const float diffuse = glm::max(glm::dot(normal, -lighting.direction), 0.0f);
    return glm::clamp(rgb * (ambient_light(lighting, normal) + lighting.colour * diffuse), 0.0f, 1.0f);
}

}  // namespace eng::render
