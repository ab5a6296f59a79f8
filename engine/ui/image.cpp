/*
 * Turns an image's authored values into ones that can be drawn: the fill amount becomes a number
 * from 0 to 1 and the sprite name an id. Names that match no sprite go into a set shared by all
 * images, which keeps the warning from repeating.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "engine/platform/static_registry.h"
#include "engine/ui/sprites.h"

namespace eng::ui {
namespace {

/// Names already warned about, so a missing sprite is one line, not one per frame.
std::set<std::string>& warned() {
    static std::set<std::string> names;
    // A static initialiser runs once, so the callback that empties the set is registered a single
    // time however often this function is called. After the callback has run, a missing name can
    // warn again.
    static const bool registered = [] {
        static_registry::add([] { names.clear(); });
        return true;
    }();
    (void)registered;
    return names;
}

}  // namespace

// std::clamp would pass a NaN through, hence the finite test first; an infinite amount also gives
// 0, not 1.
float Image::clamped_fill() const { return std::isfinite(fill_amount) ? std::clamp(fill_amount, 0.0f, 1.0f) : 0.0f; }

int Image::sprite_id() const {
    const std::string& name = active_sprite();
    if (name.empty()) return -1;
    const int id = find_sprite(name);
    // Only a missing name reaches the insert, whose `second` is true just the first time that name
    // goes in.
    if (id < 0 && warned().insert(name).second) {
        std::string known;
        for (const SpriteInfo& s : builtin_sprites()) known += (known.empty() ? "" : ", ") + std::string(s.name);
        log::warning("[Image] " + describe() + ": no sprite named '" + name + "' (the built-in sprites are " + known +
                     "); it is drawn as a plain rectangle");
    }
    return id;
}

}  // namespace eng::ui

WK_ENUM_NAMES(eng::ui::FillMethod, "horizontal", "vertical", "radial");
WK_COMPONENT(eng::ui::Image, "Engine.UI.Image") {
    f.field("colour", &eng::ui::Image::colour);
    f.field("raycastTarget", &eng::ui::Image::raycast_target);
    f.field("sprite", &eng::ui::Image::sprite);
    f.field("overrideSprite", &eng::ui::Image::override_sprite);
    f.field("fillAmount", &eng::ui::Image::fill_amount);
    f.field("fillMethod", &eng::ui::Image::fill_method);
    f.field("fillOrigin", &eng::ui::Image::fill_origin);
    f.field("fillClockwise", &eng::ui::Image::fill_clockwise);
    f.field("preserveAspect", &eng::ui::Image::preserve_aspect);
    f.field("cornerRadius", &eng::ui::Image::corner_radius);
}
