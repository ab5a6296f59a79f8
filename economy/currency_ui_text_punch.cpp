/*
 * Shows a running currency sum as text that pops, rises and fades. The static calls find the
 * singleton, place the holder at a screen or projected world point, then hand the amount to
 * PlayPunch. That call sets the sum, the label text and the end time, and on_frame derives
 * position, scale and opacity from the time left until AnimationEnded resets it. A currentValue
 * below 0 is the idle mark these steps share.
 */
#include "economy/currency_ui_text_punch.h"

#include <algorithm>
#include <charconv>

#include "engine/anim/animator.h"
#include "engine/data/fields.h"
#include "engine/render/camera.h"
#include "engine/time/clock.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_conversions.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"

namespace Tarnwick::ForgewellFramework::CoinUI {

bool CurrencyUITextPunch::InitializeSingleton() {
    if (!SingletonBase::InitializeSingleton()) return false;
    // The member starts at 0, which on_frame would take for a running punch, so the idle mark is
    // set here.
    currentValue = -1;
    // Kept because on_frame overwrites the label's colour with a faded one; each fade starts again
    // from this copy.
    if (valueText) colour_ = valueText->colour;
    if (holder) holder->set_active(false);
    return true;
}

void CurrencyUITextPunch::PlaceAtScreen(glm::vec2 screen) {
    if (!holder) return;
    auto* rect = holder->get_component<eng::ui::RectTransform>();
    auto* parent = holder->transform().parent()
                       ? holder->transform().parent()->scene_object().get_component<eng::ui::RectTransform>()
                       : nullptr;
    if (rect == nullptr || parent == nullptr) return;
    eng::ui::Canvas* canvas = eng::ui::canvas_of(*holder);
    glm::vec2 local(0);
    // A failed conversion leaves both base_ and the holder as they were, so the next punch shows
    // at the previous place.
    if (eng::ui::screen_to_local_in_rect(*parent, screen, canvas ? canvas->event_camera() : nullptr, local)) {
        // on_frame recomputes the position from base_, so moving the rect alone would last only
        // until the next frame.
        base_ = local;
        rect->anchored_position = local;
    }
}

void CurrencyUITextPunch::PlayAnimationUI(int value, glm::vec2 screenPosition) {
    PlayAnimationUI(value, "COIN", screenPosition);
}

void CurrencyUITextPunch::PlayAnimationUI(int value, const std::string& sprite, glm::vec2 screenPosition) {
    CurrencyUITextPunch* self = Instance();
    if (self == nullptr) return;
    self->PlaceAtScreen(screenPosition);
    self->PlayPunch(value, sprite);
}

void CurrencyUITextPunch::PlayAnimationWorld(int value, const glm::vec3* worldPosition) {
    PlayAnimationWorld(value, "COIN", worldPosition);
}

void CurrencyUITextPunch::PlayAnimationWorld(int value, const std::string& sprite,
                                             const glm::vec3* worldPosition) {
    CurrencyUITextPunch* self = Instance();
    if (self == nullptr) return;
    if (worldPosition != nullptr) {
        if (const eng::render::Camera* camera = eng::render::Camera::main()) {
            const glm::vec3 screen = eng::ui::world_to_screen_point(camera, *worldPosition);
            // Without a positive depth, a main camera or a world position, the text is not moved,
            // but the amount is still shown.
            if (screen.z > 0) self->PlaceAtScreen(glm::vec2(screen));
        }
    }
    self->PlayPunch(value, sprite);
}

void CurrencyUITextPunch::PlayPunch(int value, const std::string& coinSpriteName) {
    // A punch of 5 followed by 3 during the same run shows 8; after AnimationEnded the 3 would
    // show alone.
    currentValue = currentValue < 0 ? value : currentValue + value;
    if (valueText) {
        // Written into the label's own text, whose buffer is kept: a stream of punches allocates
        // nothing once the longest text has been shown.
        std::string& text = valueText->text;
        text.clear();
        for (char c : spriteTagTemplate) {
            if (c == '#')
                text += coinSpriteName;
            else
                text += c;
        }
        text += " +";
        // Sixteen characters hold any 32-bit int with its sign. to_chars writes no terminator, so
        // the digits are appended as a range.
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, currentValue).ptr;
        text.append(digits, end);
    }
    if (animator) animator->set_trigger("punch");
    if (holder) holder->set_active(true);
    // Each punch restarts the full duration, so a steady stream keeps the sum growing and the text
    // on screen.
    endsAt_ = eng::time::time() + punchDuration;
}

void CurrencyUITextPunch::AnimationEnded() {
    currentValue = -1;
    if (holder) holder->set_active(false);
}

void CurrencyUITextPunch::on_frame() {
    if (currentValue < 0 || !holder) return;
    const float now = eng::time::time();
    if (now >= endsAt_) {
        AnimationEnded();
        return;
    }
    // The lower bound on the divisor avoids dividing by zero when punchDuration is 0.
    const float t = 1 - (endsAt_ - now) / std::max(punchDuration, 0.001f);  // 0 → 1
    if (auto* rect = holder->get_component<eng::ui::RectTransform>())
        rect->anchored_position = base_ + glm::vec2(0, rise * t);
    // The scale grows from 0.6 at t = 0 to 1.2 at t = 0.15, then shrinks to 1.0 at t = 0.35 and
    // stays there.
    const float pop = t < 0.15f ? 0.6f + t / 0.15f * 0.6f : 1.2f - std::min(0.2f, (t - 0.15f));
    holder->transform().set_local_scale(glm::vec3(pop));
    // Opacity stays full until t = 2/3, then falls evenly to 0; at t = 0.9 it is 0.3 of the
    // original alpha.
    if (valueText)
        valueText->colour = glm::vec4(glm::vec3(colour_), colour_.w * std::clamp((1 - t) * 3, 0.0f, 1.0f));
}

}  // namespace Tarnwick::ForgewellFramework::CoinUI

using Tarnwick::ForgewellFramework::CoinUI::CurrencyUITextPunch;
WK_COMPONENT(CurrencyUITextPunch, "Tarnwick.ForgewellFramework.CoinUI.CurrencyUITextPunch") {
    f.field("dontDestroyOnLoad", &CurrencyUITextPunch::dontDestroyOnLoad);
    f.field("holder", &CurrencyUITextPunch::holder);
    f.field("valueText", &CurrencyUITextPunch::valueText);
    f.field("animator", &CurrencyUITextPunch::animator);
    f.field("spriteTagTemplate", &CurrencyUITextPunch::spriteTagTemplate);
    f.field("punchDuration", &CurrencyUITextPunch::punchDuration);
    f.field("rise", &CurrencyUITextPunch::rise);
}
