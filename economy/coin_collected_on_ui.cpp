/*
 * Shows a gain beside the coin counter by writing the label, firing animator triggers and scaling
 * the holder. ShowWithAnimation records when the pop began and when the badge is due to hide, and
 * on_frame acts on those two times, where a negative value means not set. Initialize has to run
 * before the shows for the animator to be found. Count is a separate routine that changes only the
 * text.
 */
#include "economy/coin_collected_on_ui.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "economy/currency_hud.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/fx/particle_system.h"
#include "engine/math/mathf.h"
#include "engine/time/clock.h"
#include "engine/ui/text_label.h"

namespace Tarnwick::ForgewellFramework::CoinUI {

void CoinCollectedOnUI::on_create() { Initialize(); }

void CoinCollectedOnUI::Initialize() {
    // If this was called before on_create, the second call returns here and does not hide a badge
    // that is already showing.
    if (initialized) return;
    initialized = true;
    anim = get_component<eng::anim::Animator>();
    if (holder) holder->set_active(false);
    currencyHud = eng::World::current().find_first<CurrencyHUD>();
}

void CoinCollectedOnUI::SetText(int value, bool plus) {
    if (!valueText) return;
    // Written into the label's kept buffer: a run of shows allocates nothing.
    std::string& text = valueText->text;
    text.clear();
    if (plus) text += '+';
    // The longest 32-bit int, -2147483648, takes 11 characters, so the conversion cannot run out
    // of room.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}

void CoinCollectedOnUI::ShowWithAnimation(int value, glm::vec2) {
    if (holder) holder->set_active(true);
    if (anim) anim->set_trigger("punch");
    SetText(value, true);
    const float now = eng::time::time();
    // Both times start afresh with each show: with a showTime of 1.2, shows at 0 and 1.0 s hide
    // the badge at 2.2 s.
    punchStart_ = now;
    hideAt_ = showTime > 0 ? now + showTime : -1;
}

// Leaves the holder's active state and the hide time alone, so a hidden holder stays hidden.
void CoinCollectedOnUI::Show(int value) {
    if (anim) anim->set_trigger("active");
    SetText(value, true);
}

void CoinCollectedOnUI::Hide() {
    if (anim) anim->set_trigger("inactive");
    if (holder) holder->set_active(false);
    hideAt_ = -1;
}

bool CoinCollectedOnUI::Showing() const { return holder && holder->active_self(); }

eng::Routine CoinCollectedOnUI::Count(int from, int to, float time) {
    const float start = eng::time::time();
    SetText(from, false);
    // A time of 0 or less skips the loop, which also keeps the division below from dividing by
    // zero.
    for (float elapsed = 0; elapsed < time; elapsed = eng::time::time() - start) {
        // The cast cuts off the fraction: counting from 0 to 10, 35% of the time shows 3.
        SetText(static_cast<int>(eng::mathf::lerp(float(from), float(to), std::clamp(elapsed / time, 0.0f, 1.0f))),
                true);
        co_await eng::next_frame();
    }
    SetText(to, false);
}

void CoinCollectedOnUI::on_frame() {
    if (!holder || !holder->active_self()) return;
    const float now = eng::time::time();
    if (hideAt_ >= 0 && now >= hideAt_) {
        Hide();
        return;
    }
    // With a punchScale of 0.3 and a punchTime of 0.2, the half sine goes from 1 to 1.3 at 0.1 s
    // and back to 1 at 0.2 s. The scale is written on frames after the pop as well, so no leftover
    // enlargement remains.
    float scale = 1;
    if (punchStart_ >= 0 && punchTime > 0 && now - punchStart_ < punchTime)
        scale += punchScale * std::sin(3.14159265f * (now - punchStart_) / punchTime);
    holder->transform().set_local_scale(glm::vec3(scale));
}

}  // namespace Tarnwick::ForgewellFramework::CoinUI

using Tarnwick::ForgewellFramework::CoinUI::CoinCollectedOnUI;
WK_COMPONENT(CoinCollectedOnUI, "Tarnwick.ForgewellFramework.CoinUI.CoinCollectedOnUI") {
    f.field("holder", &CoinCollectedOnUI::holder);
    f.field("valueText", &CoinCollectedOnUI::valueText);
    f.field("flyingCoins", &CoinCollectedOnUI::flyingCoins);
    f.field("showTime", &CoinCollectedOnUI::showTime);
    f.field("punchScale", &CoinCollectedOnUI::punchScale);
    f.field("punchTime", &CoinCollectedOnUI::punchTime);
}
