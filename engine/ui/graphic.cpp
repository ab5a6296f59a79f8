/*
 * Works out a graphic's drawn colour and whether it can be hit from the buttons and canvas groups
 * around it, looking them up at each call and caching nothing.
 */
#include "engine/ui/graphic.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {
namespace {

/// The button whose target graphic `g` is: on its own object, else on an ancestor naming it.
const Button* button_showing(const Graphic& g) {
    // A button on this object that targets another graphic does not match, so the search goes on
    // to the ancestors.
    if (const auto* b = g.get_component<Button>(); b && b->target() == &g) return b;
    for (const Transform* t = g.transform().parent(); t; t = t->parent())
        if (const auto* b = t->scene_object().get_component<Button>(); b && b->target_graphic.get() == &g) return b;
    return nullptr;
}

}  // namespace

RectTransform* Graphic::rect_transform() const { return get_component<RectTransform>(); }

Canvas* Graphic::canvas() const { return canvas_of(scene_object()); }

glm::vec4 Graphic::display_colour() const {
    glm::vec4 c = colour;
    if (const Button* b = button_showing(*this)) c *= b->state_colour();
    // Groups scale alpha only: 0.8 under a group effect of 0.5 becomes 0.4.
    c.w *= group_effect(scene_object()).alpha;
    return c;
}

bool Graphic::accepts_hits() const {
    return raycast_target && is_active_and_enabled() && rect_transform() && canvas() &&
           group_effect(scene_object()).blocks_raycasts;
}

}  // namespace eng::ui
