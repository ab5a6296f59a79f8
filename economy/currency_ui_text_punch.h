#pragma once
/// A "+N" text that pops at a point of the screen (over a coin pile) and rises while it fades.
/// Punches that arrive while one is showing add up. A singleton; the static operations find it.
/// The pop runs for `punchDuration` seconds and ends with `AnimationEnded()`; an animator, when
/// set, also receives the trigger "punch".
#include <string>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "foundation/singleton.h"

namespace eng::anim {
class Animator;
}
namespace eng::ui {
class TextLabel;
}

namespace Tarnwick::ForgewellFramework::CoinUI {

class CurrencyUITextPunch : public SingletonBase<CurrencyUITextPunch> {
  public:
    /// Moved to the punch position; shown while a punch runs.
    eng::Ref<eng::SceneObject> holder;
    eng::Ref<eng::ui::TextLabel> valueText;
    eng::Ref<eng::anim::Animator> animator;
    std::string spriteTagTemplate = "<sprite=\"#\">";
    /// The sum shown; −1: no punch running.
    int currentValue = 0;
    float punchDuration = 1.0f;
    /// How far the text rises over the punch, in canvas units.
    float rise = 40;

    static void PlayAnimationUI(int value, glm::vec2 screenPosition);
    static void PlayAnimationUI(int value, const std::string& currencySpriteName, glm::vec2 screenPosition);
    static void PlayAnimationWorld(int value, const glm::vec3* worldPosition = nullptr);
    static void PlayAnimationWorld(int value, const std::string& currencySpriteName,
                                   const glm::vec3* worldPosition = nullptr);
    void PlayPunch(int value, const std::string& coinSpriteName);
    void AnimationEnded();

    void on_frame() override;

  protected:
    bool InitializeSingleton() override;

  private:
    void PlaceAtScreen(glm::vec2 screen);
    glm::vec2 base_{0};
    float endsAt_ = -1;
    glm::vec4 colour_{1};
};

}  // namespace Tarnwick::ForgewellFramework::CoinUI
