#pragma once
/// Coin sprites that burst out of a point of the screen, spread, and fly to a target (the coin
/// counter's icon). A singleton: `PlayAnimationUI` / `PlayAnimationWorld` find it. Sprites come from
/// its own pool of at most `poolLimit` idle sprites. Works on a screen-overlay canvas.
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

namespace Tarnwick::ForgewellFramework::CoinUI {

class CurrencyUI2DExplosion : public SingletonBase<CurrencyUI2DExplosion> {
  public:
    inline static eng::StaticEvent<> OnFinishedAnimation;
    /// Where sprites fly; none: this component's own object.
    eng::Ref<eng::SceneObject> spritesMovementTarget;
    /// Parent of the sprites: a rectangle covering the screen, pivot in its centre.
    eng::Ref<eng::SceneObject> spritesHolder;
    eng::Ref<eng::SceneObject> spritesTemplate;
    float spriteSpawnPerSecond = 0.25f;
    int valuePerSprite = 10;
    int maxNumberOfsprites = 50;
    eng::AnimationCurve spreadCurve;
    /// Spread radius as a fraction of the canvas width.
    float spreadRange = 0.2f;
    float spreadDuration = 0.5f;
    float delayAfterSpread = 0.5f;
    float spreadSpeed = 2;
    eng::AnimationCurve movementCurve;
    float movementDuration = 0.25f;
    float movementSpeed = 1;
    glm::vec3 positionCoinsHolder{0};
    glm::vec2 canvasSizeWorld{0};
    std::vector<eng::Ref<eng::SceneObject>> pooledSprites;
    int poolLimit = 15;

    /// Sprites for `value` (one per `valuePerSprite`, 1 to `maxNumberOfsprites`) from a screen point.
    static void PlayAnimationUI(int value, glm::vec2 screenPosition, std::function<void()> callback = {});
    /// The same from the main camera's view of a world point.
    static void PlayAnimationWorld(int value, glm::vec3 worldPosition, std::function<void()> callback = {});
    /// The number of sprites an explosion of `value` spawns.
    int SpriteCount(int value) const;
    /// Sprites out of the pool right now.
    int SpritesInFlight() const;

  protected:
    bool InitializeSingleton() override;

  private:
    eng::Routine Spawn(int count, glm::vec2 start, std::function<void()> callback);
    eng::Routine Move(eng::Ref<eng::SceneObject> sprite, glm::vec2 start, float duration);
    eng::SceneObject* GetSprite();
    void ReturnSprite(eng::SceneObject& sprite);
    glm::vec2 TargetPoint();
    glm::vec2 ToHolder(glm::vec2 screen);
    /// Its own generator, so effects never shift the game's random sequence.
    eng::Random random_{7, 41};
};

}  // namespace Tarnwick::ForgewellFramework::CoinUI
