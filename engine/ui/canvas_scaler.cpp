/*
 * Computes the pixels per canvas unit for a screen size, either as a constant or from how the
 * screen compares with the reference resolution, and keeps the result finite and at least 0.001.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/data/fields.h"

namespace eng::ui {

float CanvasScaler::scale_for(glm::vec2 screen) const {
    float s = scale_factor;
    if (ui_scale_mode == ScaleMode::scale_with_screen_size) {
        // The floors of 1 keep a zero size out of the division and the logarithm.
        const glm::vec2 ref = glm::max(reference_resolution, glm::vec2(1.0f));
        const glm::vec2 ratio = glm::max(screen, glm::vec2(1.0f)) / ref;
        const float m = std::isfinite(match_width_or_height) ? std::clamp(match_width_or_height, 0.0f, 1.0f) : 0.5f;
        // A 1600 × 600 screen against 800 × 600 has ratios 2 and 1, so m = 0.5 gives 2^0.5, about
        // 1.41.
        s = std::exp2(std::log2(ratio.x) * (1.0f - m) + std::log2(ratio.y) * m);
    }
    return std::isfinite(s) ? std::max(s, 0.001f) : 1.0f;
}

}  // namespace eng::ui

WK_ENUM_NAMES(eng::ui::ScaleMode, "constantPixelSize", "scaleWithScreenSize");
WK_COMPONENT(eng::ui::CanvasScaler, "Engine.UI.CanvasScaler") {
    f.field("uiScaleMode", &eng::ui::CanvasScaler::ui_scale_mode);
    f.field("referenceResolution", &eng::ui::CanvasScaler::reference_resolution);
    f.field("matchWidthOrHeight", &eng::ui::CanvasScaler::match_width_or_height);
    f.field("scaleFactor", &eng::ui::CanvasScaler::scale_factor);
}
