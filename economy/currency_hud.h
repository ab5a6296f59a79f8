#pragma once
/// The on-screen counter of one currency: its icon (the point the currency's effects fly to and
/// from) and its amount, counted up or down over `animationTime` when it changes. Every change also
/// gives the counter a short punch, and a payment refused for lack of the currency shows
/// `refusedBadge` and shakes the counter for `refusedTime` seconds.
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/event/event.h"
#include "engine/routine/routine.h"

namespace eng::anim {
class Animator;
}
namespace eng::ui {
class Image;
class TextLabel;
}  // namespace eng::ui
namespace Tarnwick::Bank {
class Currency;
}
namespace Tarnwick::ForgewellFramework {
class Buyable;
}

namespace Tarnwick::ForgewellFramework::CoinUI {

class CurrencyHUD : public eng::Component {
  public:
    eng::Ref<eng::ui::TextLabel> currencyText;
    /// Length of the count in seconds; 0 shows every change at once.
    float animationTime = 1;
    eng::Ref<Bank::Currency> currency;
    eng::Ref<eng::ui::Image> image;
    /// Receives the trigger "Pop" on every change, when set.
    eng::Ref<eng::anim::Animator> coinPopupAnimator;
    /// Hide the counter while the amount is 0 or less.
    bool hideWhenEmptyCurrency = true;
    /// The increase, when an animated change goes up.
    eng::Event<int> OnCurrencyAdd;

    /// The object that punches (scaled up and back) on every change; none: no punch.
    eng::Ref<eng::SceneObject> punchTarget;
    /// How much larger the punch makes it at its peak (0.25: a quarter), and how long it lasts.
    float punchScale = 0.25f;
    float punchTime = 0.3f;
    /// Shown while a refused payment is signalled; none: only the shake.
    eng::Ref<eng::SceneObject> refusedBadge;
    float refusedTime = 0.8f;
    /// Shake amplitude in canvas units.
    float shakeDistance = 12;

    void SetAnimationTime(float time) { animationTime = time; }
    /// The text shown last (for tests and the bot's checks).
    int ShownValue() const { return shown_; }

    void on_create() override;
    void on_start() override;
    void on_frame() override;
    void on_destroy() override;

    void CurrencyChanged(int oldValue, int newValue);
    void AnimateChange(int from, int to, float time);
    void UpdateText(int value);
    /// Signals that a payment was refused (a pad asked for coins the player does not have).
    void Refuse();

  private:
    void HandleRefused(Buyable* buyable);
    eng::Routine Count(int from, int to, float time);
    eng::Ref<Bank::Currency> subscribed_;
    int shown_ = 0;
    float punchUntil_ = -1;
    float refusedUntil_ = -1;
    glm::vec2 restPosition_{0};
    glm::vec3 restScale_{1};
    bool restKnown_ = false;
};

}  // namespace Tarnwick::ForgewellFramework::CoinUI
