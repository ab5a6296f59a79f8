#pragma once
/// A text shown on the screen over a point of the world that follows a scene object: drawn at the
/// main camera's projection of `target position + offset`, at a fixed pixel size, never when the
/// point is behind the camera, and not once the followed object is gone.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace eng::ui {

class WorldLabel : public Component {
public:
    /// The object followed (null: this component's own object).
    Ref<SceneObject> target;
    /// World offset from the followed object's position.
    glm::vec3 offset{0.0f, 1.0f, 0.0f};
    std::string text;
    glm::vec4 colour{1.0f};
    /// Glyph height in pixels.
    float size = 24.0f;

    /// Replaces the text.
    void set_text(std::string value) { text = std::move(value); }
    /// The world point the label is drawn at: the followed object's position plus the offset.
    glm::vec3 world_position() const;
    /// False once a target that was set has been destroyed (the label is then not drawn).
    bool has_anchor() const;
};

}  // namespace eng::ui
