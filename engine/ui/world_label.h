#pragma once
/// A text shown on the screen over a point of the world that follows a scene object. It is placed
/// by the label pass (label_pass.h): at the main camera's projection of `target position +
/// offset`, sized by its distance within [min_size, max_size], never when the point is behind the
/// camera or off the screen, and never over another label: where two would overlap, the one with
/// the lower priority moves aside or is hidden. Not drawn once the followed object is gone.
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
    /// The player-facing text (authored; rich-text tags allowed).
    std::string text;
    glm::vec4 colour{1.0f};
    /// Drawn behind the text, a rounded plate (alpha 0: none).
    glm::vec4 background{0.06f, 0.07f, 0.09f, 0.6f};
    /// Pixels per em at the label pass's reference distance and screen height.
    float size = 24.0f;
    /// Limits of the drawn size in pixels per em, whatever the distance.
    float min_size = 11.0f;
    float max_size = 36.0f;
    /// Where labels would overlap, the higher priority keeps its place.
    int priority = 0;
    bool bold = true;

    /// Replaces the text.
    void set_text(std::string value) { text = std::move(value); }
    /// The world point the label is drawn at: the followed object's position plus the offset.
    glm::vec3 world_position() const;
    /// False once a target that was set has been destroyed (the label is then not drawn).
    bool has_anchor() const;
};

}  // namespace eng::ui
