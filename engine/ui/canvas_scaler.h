#pragma once
/// Scales a screen canvas with the screen, so a UI authored for one resolution keeps its
/// proportions on every window. On the root canvas's object it sets the canvas's scale factor
/// (pixels per canvas unit) each time the canvas is laid out:
///
///   constant pixel size      scale = `scale_factor`
///   scale with screen size   scale = (width / reference width)^(1 − m) × (height / reference height)^m
///                            with m = `match_width_or_height` in [0, 1]: 0 follows the width,
///                            1 the height, between them a blend (in logarithmic space)
///
/// World canvases are not scaled.
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace eng::ui {

enum class ScaleMode : std::uint8_t { constant_pixel_size, scale_with_screen_size };

class CanvasScaler : public Component {
public:
    ScaleMode ui_scale_mode = ScaleMode::scale_with_screen_size;
    /// The screen size the UI was authored for, in pixels.
    glm::vec2 reference_resolution{800.0f, 600.0f};
    /// 0: match the width, 1: match the height.
    float match_width_or_height = 0.5f;
    /// Constant pixel size: pixels per canvas unit.
    float scale_factor = 1.0f;

    /// The scale for a screen of `screen` pixels (at least 0.001).
    float scale_for(glm::vec2 screen) const;
};

}  // namespace eng::ui
