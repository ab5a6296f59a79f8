#pragma once
/// A "+N" badge beside the coin counter, shown as collected coins reach it. `ShowWithAnimation`
/// shows `holder` with a pop (and fires "punch" on the animator when there is one); the badge
/// hides itself `showTime` seconds after the last show (0: it stays until `Hide()`).
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/routine/routine.h"

#include <glm/glm.hpp>

namespace eng::anim {
class Animator;
}
namespace eng::fx {
class ParticleSystem;
}
namespace eng::ui {
class TextLabel;
}

namespace Tarnwick::ForgewellFramework::CoinUI {

class CurrencyHUD;

class CoinCollectedOnUI : public eng::Component {
  public:
    /// Shown for the badge.
    eng::Ref<eng::SceneObject> holder;
    eng::Ref<eng::ui::TextLabel> valueText;
    /// Kept for authored effects; the badge itself does not use it.
    eng::Ref<eng::fx::ParticleSystem> flyingCoins;
    bool initialized = false;
    /// The animation controller on the same object, found on creation (may be none).
    eng::Ref<eng::anim::Animator> anim;
    /// The first coin counter of the scene, found on creation.
    eng::Ref<CurrencyHUD> currencyHud;
    /// Seconds the badge stays after its last show; 0: until `Hide()`.
    float showTime = 1.2f;
    /// The pop of each show: how much larger at its peak, and how long.
    float punchScale = 0.3f;
    float punchTime = 0.2f;

    void Initialize();
    /// Shows "+value" with a pop (`position` is not used: the badge has its place).
    void ShowWithAnimation(int value, glm::vec2 position = {});
    void Show(int value);
    void Hide();
    /// Whether the badge is on screen.
    bool Showing() const;
    /// Counts from `from` to `to` over `time` seconds ("+" before each number; `to` alone at the end).
    eng::Routine Count(int from, int to, float time);

    void on_create() override;
    void on_frame() override;

  private:
    void SetText(int value, bool plus);
    float punchStart_ = -1;
    float hideAt_ = -1;
};

}  // namespace Tarnwick::ForgewellFramework::CoinUI
