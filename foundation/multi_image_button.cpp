/*
 * Tints a group of graphics to match a button's state, by polling the state each frame. on_frame
 * compares CurrentState with the state last shown; a change goes through DoStateTransition to
 * StartColorTween, which sets the ends of a fade that later frames advance and ApplyTint writes
 * out. The graphics and their original colours sit in two parallel lists filled once. The tint
 * multiplies those originals, so repeated fades do not build up.
 */
#include "foundation/multi_image_button.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "engine/time/clock.h"
#include "engine/ui/graphic.h"

namespace Tarnwick::Utils {

void MultiImageButton::on_create() {
    // The authored engine colours become this button's; the engine's tint of the target is neutral.
    normalColor = normal_colour;
    pressedColor = pressed_colour;
    disabledColor = disabled_colour;
    // Must come after the copies above, which would otherwise all read white. highlightedColor is
    // not taken over and keeps its own value.
    normal_colour = pressed_colour = disabled_colour = glm::vec4(1.0f);
}

const std::vector<eng::Ref<eng::ui::Graphic>>& MultiImageButton::Graphics() {
    if (graphicsGathered_) return m_graphics;
    graphicsGathered_ = true;
    const eng::ui::Graphic* t = target();
    if (t == nullptr) return m_graphics;
    eng::Transform* parent = t->transform().parent();
    eng::SceneObject& root = parent ? parent->scene_object() : t->scene_object();
    // Inactive faces too: a toggle that swaps its labels tints the one it shows later as well.
    std::vector<eng::ui::Graphic*> found;
    std::vector<eng::Transform*> open{&root.transform()};
    while (!open.empty()) {
        eng::Transform* at = open.back();
        open.pop_back();
        at->scene_object().get_components(found);
        for (eng::Transform* c : at->children())
            open.push_back(c);
    }
    for (eng::ui::Graphic* g : found) {
        m_graphics.emplace_back(g);
        // The untinted colour, at the same index as its graphic. It has to be read before the
        // first ApplyTint, or a tint would become part of the base.
        baseColours_.push_back(g->colour);
    }
    return m_graphics;
}

MultiImageButton::SelectionState MultiImageButton::CurrentState() const {
    // The order of the tests sets the priority: a disabled button under the pointer is Disabled,
    // and a held one is Pressed, not Highlighted.
    if (!is_interactable()) return SelectionState::Disabled;
    if (is_pressed()) return SelectionState::Pressed;
    if (hovering_ > 0) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void MultiImageButton::on_pointer_enter(const eng::ui::PointerEvent&) {
    ++hovering_;
}
void MultiImageButton::on_pointer_exit(const eng::ui::PointerEvent&) {
    // An exit without a matching enter stays at 0 instead of cancelling out the next enter.
    hovering_ = std::max(0, hovering_ - 1);
}

void MultiImageButton::on_frame() {
    const SelectionState state = CurrentState();
    if (!started_ || state != shown_) {
        // The first state shown is applied without a fade, as started_ is still false.
        DoStateTransition(state, !started_);
        started_ = true;
        shown_ = state;
    }
    if (tint_ != to_) {
        const float t = fadeLength_ > 0 ? (eng::time::real_time() - fadeStart_) / fadeLength_ : 1.0f;
        // With a 0.1 s fade from 1.0 to 0.96, t is 0.5 after 0.05 s and the tint is 0.98. Once t
        // reaches 1, to_ is assigned exactly, so the test above turns false and the work stops.
        tint_ = t >= 1.0f ? to_ : from_ + (to_ - from_) * t;
        ApplyTint();
    }
}

void MultiImageButton::DoStateTransition(SelectionState state, bool instant) {
    glm::vec4 colour(0, 0, 0, 1);  // a state without a colour of its own
    switch (state) {
        case SelectionState::Normal:
            colour = normalColor;
            break;
        case SelectionState::Highlighted:
            colour = highlightedColor;
            break;
        case SelectionState::Pressed:
            colour = pressedColor;
            break;
        case SelectionState::Disabled:
            colour = disabledColor;
            break;
        default:
            break;
    }
    if (!scene_object().active_in_hierarchy()) return;
    if (transition != Transition::ColorTint) {
        eng::log::error("[MultiImageButton] " + scene_object().name() +
                        ": only the colour-tint transition is supported");
        return;
    }
    if (target() == nullptr) return;
    StartColorTween(colour * colorMultiplier, instant);
}

void MultiImageButton::StartColorTween(const glm::vec4& target, bool instant) {
    Graphics();
    // A fade cut short by a new state starts from the tint reached so far, so the colour does not
    // jump.
    from_ = tint_;
    to_ = target;
    fadeStart_ = eng::time::real_time();
    fadeLength_ = instant ? 0.0f : fadeDuration;
    if (fadeLength_ <= 0) {
        tint_ = to_;
        ApplyTint();
    }
}

void MultiImageButton::ApplyTint() {
    for (std::size_t i = 0; i < m_graphics.size(); ++i)
        if (eng::ui::Graphic* g = m_graphics[i].get()) g->colour = baseColours_[i] * tint_;
}

}  // namespace Tarnwick::Utils

using Tarnwick::Utils::MultiImageButton;
using MIBTransition = MultiImageButton::Transition;
WK_ENUM_NAMES(MIBTransition, "None", "ColorTint", "SpriteSwap", "Animation");
WK_COMPONENT(MultiImageButton, "Tarnwick.Utils.MultiImageButton") {
    f.base<eng::ui::Button>();
    f.field("transition", &MultiImageButton::transition);
    f.field("highlightedColor", &MultiImageButton::highlightedColor);
    f.field("colorMultiplier", &MultiImageButton::colorMultiplier);
    f.field("fadeDuration", &MultiImageButton::fadeDuration);
}
