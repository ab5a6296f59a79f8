/*
 * Turns balance changes and refused payments into what the counter shows. CurrencyChanged picks
 * between an immediate text update and a counting routine, and both end in UpdateText, which also
 * handles visibility. Punch and shake are only deadlines set by the events; on_frame derives the
 * scale and offset from the time left until them.
 */
#include "economy/currency_hud.h"

#include <cmath>
#include <string>

#include "economy/buyable.h"
#include "economy/currency.h"
#include "engine/anim/animator.h"
#include "engine/data/fields.h"
#include "engine/math/mathf.h"
#include "engine/time/clock.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"

namespace Tarnwick::ForgewellFramework::CoinUI {

void CurrencyHUD::on_create() {
    if (currency) {
        if (image) currency->UITransform = &image->scene_object();
        currency->OnUpdateCurrency.add(this, &CurrencyHUD::CurrencyChanged);
        // Remembered separately because `currency` is a public field that may be reassigned;
        // on_destroy must unsubscribe from the currency subscribed to here.
        subscribed_ = currency;
    }
    Buyable::OnAnyPaymentRefused.add(this, &CurrencyHUD::HandleRefused);
    if (refusedBadge) refusedBadge->set_active(false);
}

void CurrencyHUD::on_start() {
    if (currency) UpdateText(currency->CurrentValue());
}

void CurrencyHUD::on_destroy() {
    if (subscribed_) subscribed_->OnUpdateCurrency.remove(this, &CurrencyHUD::CurrencyChanged);
    // This event is static and outlives the counter, so the handler has to be removed here.
    Buyable::OnAnyPaymentRefused.remove(this, &CurrencyHUD::HandleRefused);
}

void CurrencyHUD::CurrencyChanged(int oldValue, int newValue) {
    if (animationTime != 0) {
        if (oldValue < newValue) OnCurrencyAdd.raise(newValue - oldValue);
        AnimateChange(oldValue, newValue, animationTime);
    } else {
        UpdateText(newValue);
    }
    if (coinPopupAnimator) coinPopupAnimator->set_trigger("Pop");
    // Sets a fresh deadline, so a change during a punch starts the punch over.
    if (oldValue != newValue) punchUntil_ = eng::time::time() + punchTime;
}

void CurrencyHUD::AnimateChange(int from, int to, float time) {
    // The counter may have hidden itself at 0. Setting the text directly lets UpdateText show it
    // again without counting on an inactive object.
    if (!scene_object().active_in_hierarchy()) {
        UpdateText(to);
        return;
    }
    // Two running counts would both write the text. The new count starts at its own `from`: if 100
    // to 200 is cut off at 125 by a change to 210, the text jumps to 200 and counts on.
    stop_all_routines();
    start_routine(Count(from, to, time));
}

eng::Routine CurrencyHUD::Count(int from, int to, float time) {
    const float start = eng::time::time();
    UpdateText(from);
    float elapsed = 0;
    while (elapsed < time) {
        elapsed = eng::time::time() - start;
        const float t = std::clamp(elapsed / time, 0.0f, 1.0f);
        // Fractions are cut towards zero: from 100 to 50 over 1 s, the value at 0.25 s is 87.5,
        // shown as 87.
        UpdateText(
            static_cast<int>(std::trunc(static_cast<float>(from) + static_cast<float>(to - from) * t)));
        co_await eng::next_frame();
    }
    // Writes the exact target, free of float rounding; it is also all that shows when `time` is
    // negative.
    UpdateText(to);
}

void CurrencyHUD::UpdateText(int value) {
    // The flag is compared first, so set_active is called only when visibility really changes.
    if (hideWhenEmptyCurrency && scene_object().active_self() != (value > 0))
        scene_object().set_active(value > 0);
    shown_ = value;
    if (currencyText) currencyText->text = std::to_string(value);
}

void CurrencyHUD::HandleRefused(Buyable* buyable) {
    // The event reports refusals for any currency, so those for other currencies are filtered out.
    if (buyable && buyable->currency.get() == currency.get()) Refuse();
}

void CurrencyHUD::Refuse() {
    refusedUntil_ = eng::time::time() + refusedTime;
    if (refusedBadge) refusedBadge->set_active(true);
}

void CurrencyHUD::on_frame() {
    if (!punchTarget) return;
    auto* rect = punchTarget->get_component<eng::ui::RectTransform>();
    // Taken once, before the first punch or shake is applied. Later frames write rest plus effect,
    // so scale and offset cannot build up.
    if (!restKnown_) {
        restScale_ = punchTarget->transform().local_scale();
        if (rect) restPosition_ = rect->anchored_position;
        restKnown_ = true;
    }
    const float now = eng::time::time();
    float scale = 1;
    if (now < punchUntil_ && punchTime > 0) {
        const float t = 1 - (punchUntil_ - now) / punchTime;  // 0 → 1
        // Half a sine wave: with 0.15 s of a 0.3 s punch left, t is 0.5 and a `punchScale` of 0.25
        // gives the peak of 1.25.
        scale = 1 + punchScale * std::sin(t * 3.14159265f);
    }
    punchTarget->transform().set_local_scale(restScale_ * scale);
    glm::vec2 offset(0);
    if (now < refusedUntil_) {
        const float left = refusedUntil_ - now;
        // Full strength for the first half, then a linear fade: with `refusedTime` 0.8 and 0.2 s
        // left the factor is 0.5, so an amplitude of 12 becomes 6. The 0.001 floor prevents
        // division by zero.
        offset.x =
            shakeDistance * std::sin(left * 40.0f) * std::min(1.0f, left / std::max(refusedTime, 0.001f) * 2);
    } else if (refusedBadge && refusedBadge->active_self()) {
        refusedBadge->set_active(false);
    }
    if (rect) rect->anchored_position = restPosition_ + offset;
}

}  // namespace Tarnwick::ForgewellFramework::CoinUI

using Tarnwick::ForgewellFramework::CoinUI::CurrencyHUD;
// Only settings and references are registered; the deadlines and rest pose are run-time state.
WK_COMPONENT(CurrencyHUD, "Tarnwick.ForgewellFramework.CoinUI.CurrencyHUD") {
    f.field("currencyText", &CurrencyHUD::currencyText);
    f.field("animationTime", &CurrencyHUD::animationTime);
    f.field("currency", &CurrencyHUD::currency);
    f.field("image", &CurrencyHUD::image);
    f.field("coinPopupAnimator", &CurrencyHUD::coinPopupAnimator);
    f.field("hideWhenEmptyCurrency", &CurrencyHUD::hideWhenEmptyCurrency);
    f.field("punchTarget", &CurrencyHUD::punchTarget);
    f.field("punchScale", &CurrencyHUD::punchScale);
    f.field("punchTime", &CurrencyHUD::punchTime);
    f.field("refusedBadge", &CurrencyHUD::refusedBadge);
    f.field("refusedTime", &CurrencyHUD::refusedTime);
    f.field("shakeDistance", &CurrencyHUD::shakeDistance);
}
