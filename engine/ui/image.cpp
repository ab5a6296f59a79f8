#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/data/fields.h"

namespace eng::ui {

float Image::clamped_fill() const { return std::isfinite(fill_amount) ? std::clamp(fill_amount, 0.0f, 1.0f) : 0.0f; }

}  // namespace eng::ui

WK_COMPONENT(eng::ui::Image, "Engine.UI.Image") {
    f.field("colour", &eng::ui::Image::colour);
    f.field("raycastTarget", &eng::ui::Image::raycast_target);
    f.field("sprite", &eng::ui::Image::sprite);
    f.field("overrideSprite", &eng::ui::Image::override_sprite);
    f.field("fillAmount", &eng::ui::Image::fill_amount);
}
