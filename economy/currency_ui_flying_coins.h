#pragma once
/// A stream of coins flying across the screen to this component (placed on the coin counter's
/// icon). A singleton: `PlayAnimationUI` / `PlayAnimationWorld` find it. `flyingCoinsFXTemplate`
/// is a UI object whose first image child is the coin: on creation the stream copies that coin
/// into `maxCoins` slots, and each played stream emits `value` ÷ `emissionRate` seconds of coins
/// from the play point (one coin per unit of value, the first at once). A coin's flight lasts `lifeTimeCurve`(distance to the target, canvas
/// units) seconds; `OnCoinArrived` is raised as each one reaches the target. Works on a
/// screen-overlay canvas.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/event/event.h"
#include "engine/math/animation_curve.h"
#include "engine/platform/random.h"
#include "engine/routine/routine.h"
#include "foundation/singleton.h"

namespace eng::render {
class Camera;
}
namespace eng::ui {
class Canvas;
class Image;
class RectTransform;
}  // namespace eng::ui

namespace Tarnwick::ForgewellFramework::CoinUI {

class CurrencyUIFlyingCoins : public SingletonBase<CurrencyUIFlyingCoins> {
  public:
    /// A coin of a stream reached the target.
    inline static eng::StaticEvent<> OnCoinArrived;
    /// Flight time in seconds by the distance flown (canvas units).
    eng::AnimationCurve lifeTimeCurve;
    eng::Ref<eng::SceneObject> flyingCoinsFXTemplate;
    eng::Ref<eng::ui::Canvas> canvas;
    /// The instantiated template: the emitter, moved to each play point.
    eng::Ref<eng::SceneObject> coinVFX;
    eng::Ref<eng::ui::RectTransform> coinEffectTransform;
    /// Coins per second while a stream emits.
    float emissionRate = 12;
    /// Coins on screen at most (the slots made on creation; more are dropped).
    int maxCoins = 24;
    /// Sideways bow of a flight, canvas units (each coin picks a bow within ±this).
    float spread = 40;

    static void PlayAnimationUI(int value, glm::vec2 screenPosition, std::function<void()> callback = {});
    /// From the main camera's view of a world point; none: from where the emitter is now.
    static void PlayAnimationWorld(int value, const glm::vec3* worldPosition = nullptr,
                                   std::function<void()> callback = {});
    void StopAll();

    bool IsEmitting() const { return emitting_; }
    int CoinsInFlight() const;
    /// The emission time of a stream of `value` (0 when the rate is 0 or less).
    float EmissionTime(int value) const;

    void on_frame() override;

  protected:
    bool InitializeSingleton() override;

  private:
    struct Coin {
        eng::Ref<eng::ui::Image> image;
        glm::vec2 from{0};
        float bow = 0;
        float age = 0, life = 0;
        bool live = false;
    };
    void Play(int value, std::function<void()> callback);
    eng::Routine Stream(float lifetime, float emission, std::function<void()> callback);
    bool PlaceAtScreen(glm::vec2 screen, const eng::render::Camera* camera);
    void Emit();
    std::vector<Coin> coins_;
    glm::vec2 origin_{0};
    float lifetime_ = 0;
    float toEmit_ = 0;
    int remaining_ = 0;
    bool emitting_ = false;
    /// Its own generator, so effects never shift the game's random sequence.
    eng::Random random_{11, 43};
};

}  // namespace Tarnwick::ForgewellFramework::CoinUI
