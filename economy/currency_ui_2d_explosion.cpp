/*
 * Plays bursts of sprites that appear at a point, scatter, pause and fly to a target. A play call
 * turns the value into a sprite count and the screen point into holder coordinates, then starts
 * Spawn, which takes sprites from the pool and runs one Move for each. Move gives its sprite back
 * at the end, and Spawn waits for the last one before it reports the finish. The pool has no
 * separate bookkeeping: a hidden sprite is free and a shown one is in use.
 */
#include "economy/currency_ui_2d_explosion.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/data/instantiate.h"
#include "engine/platform/random.h"
#include "engine/render/camera.h"
#include "engine/time/clock.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_conversions.h"
#include "engine/ui/rect_transform.h"

namespace Tarnwick::ForgewellFramework::CoinUI {
namespace {

eng::ui::RectTransform* RectOf(eng::SceneObject* o) {
    return o ? o->get_component<eng::ui::RectTransform>() : nullptr;
}

// Null means there is no canvas or the canvas has no event camera; TargetPoint then uses world
// positions directly as screen positions.
const eng::render::Camera* CanvasCamera(eng::SceneObject& o) {
    eng::ui::Canvas* canvas = eng::ui::canvas_of(o);
    return canvas ? canvas->event_camera() : nullptr;
}

// A pooled sprite stays active under its holder and is shown or hidden by its image alone:
// switching objects on and off costs more than a frame of effects should.
bool Shown(const eng::SceneObject& sprite) {
    // Must test the same property that Show changes, image first and active state otherwise, or
    // the pool would hand out sprites still in flight.
    const auto* image = sprite.get_component<eng::ui::Image>();
    return image ? image->enabled() : sprite.active_self();
}

void Show(eng::SceneObject& sprite, bool shown) {
    if (auto* image = sprite.get_component<eng::ui::Image>())
        image->set_enabled(shown);
    else
        sprite.set_active(shown);
}

}  // namespace

bool CurrencyUI2DExplosion::InitializeSingleton() {
    if (!SingletonBase::InitializeSingleton()) return false;
    if (spritesHolder) positionCoinsHolder = spritesHolder->transform().position();
    if (eng::ui::RectTransform* rect = RectOf(&scene_object())) {
        const auto corners = rect->world_corners();  // bottom-left, top-left, top-right, bottom-right
        // Width is top-left to top-right and height is bottom-left to top-left. Move scales the
        // spread by this width, measured once here.
        canvasSizeWorld = {glm::distance(corners[1], corners[2]), glm::distance(corners[0], corners[1])};
    }
    return true;
}

// With 10 per sprite and a maximum of 50, a value of 95 gives 9, 4 gives 1 and 900 gives 50. A
// zero valuePerSprite gives 1 instead of dividing by zero, and the inner max keeps the upper bound
// from falling below the lower one, which std::clamp requires.
int CurrencyUI2DExplosion::SpriteCount(int value) const {
    const int n = valuePerSprite == 0 ? 0 : value / valuePerSprite;
    return std::clamp(n, 1, std::max(1, maxNumberOfsprites));
}

int CurrencyUI2DExplosion::SpritesInFlight() const {
    int n = 0;
    for (const auto& s : pooledSprites)
        if (s && Shown(*s)) ++n;
    return n;
}

void CurrencyUI2DExplosion::PlayAnimationUI(int value, glm::vec2 screenPosition,
                                            std::function<void()> callback) {
    CurrencyUI2DExplosion* self = Instance();
    // Without an instance or a holder nothing is started, so the callback does not run either.
    if (self == nullptr || !self->spritesHolder) return;
    self->start_routine(
        self->Spawn(self->SpriteCount(value), self->ToHolder(screenPosition), std::move(callback)));
}

void CurrencyUI2DExplosion::PlayAnimationWorld(int value, glm::vec3 worldPosition,
                                               std::function<void()> callback) {
    const eng::render::Camera* camera = eng::render::Camera::main();
    if (camera == nullptr) return;
    const glm::vec3 screen = eng::ui::world_to_screen_point(camera, worldPosition);
    if (screen.z <= 0) return;  // behind the camera: nothing to see
    PlayAnimationUI(value, glm::vec2(screen), std::move(callback));
}

// Gives the point in the holder's own rectangle, the space in which Spawn and Move set anchored
// positions. Without a holder rectangle the result is (0, 0).
glm::vec2 CurrencyUI2DExplosion::ToHolder(glm::vec2 screen) {
    glm::vec2 local(0);
    if (eng::ui::RectTransform* holder = RectOf(spritesHolder.get()))
        eng::ui::screen_to_local_in_rect(*holder, screen, CanvasCamera(*spritesHolder), local);
    return local;
}

glm::vec2 CurrencyUI2DExplosion::TargetPoint() {
    eng::SceneObject* target = spritesMovementTarget ? spritesMovementTarget.get() : &scene_object();
    eng::ui::RectTransform* rect = RectOf(target);
    if (rect == nullptr) return {0, 0};
    const auto corners = rect->world_corners();
    // Corners 0 and 2 are diagonal, so their midpoint is the centre: (100, 200) and (140, 240)
    // give (120, 220).
    const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
    const eng::render::Camera* camera = CanvasCamera(*target);
    // The target may sit on another canvas than the holder, so the point goes through screen
    // space, using each canvas's own camera.
    return ToHolder(glm::vec2(camera ? eng::ui::world_to_screen_point(camera, centre) : centre));
}

eng::Routine CurrencyUI2DExplosion::Spawn(int count, glm::vec2 start, std::function<void()> callback) {
    for (int i = 0; i < count; ++i) {
        eng::SceneObject* sprite = GetSprite();
        if (sprite == nullptr) continue;
        sprite->transform().set_local_rotation(glm::quat(1, 0, 0, 0));
        if (auto* rect = RectOf(sprite)) rect->anchored_position = start;
        // Shown only after it has been placed, so it does not flash at its last position, and
        // before the first wait, so that GetSprite cannot hand it out again.
        Show(*sprite, true);
        sprite->transform().set_as_first_sibling();
        // Used as a wait in seconds, not a rate: at 0.25, sprites start moving at 0.25 s, 0.5 s,
        // 0.75 s and so on, each resting at the start point until then.
        co_await eng::wait_seconds(spriteSpawnPerSecond);
        if (i + 1 < count) {
            start_routine(Move(sprite, start, movementDuration));
        } else {
            // Only the last flight is awaited. All flights use the same durations and the others
            // began earlier, so the event and callback below follow the end of the burst.
            co_await Move(sprite, start, movementDuration);
        }
    }
    OnFinishedAnimation.raise();
    if (callback) callback();
}

eng::Routine CurrencyUI2DExplosion::Move(eng::Ref<eng::SceneObject> sprite, glm::vec2 start, float duration) {
    const float r = spreadRange * canvasSizeWorld.x;
    // Each axis is drawn separately, so the sprites scatter over a square: a width of 1920 and a
    // range of 0.2 give up to 384 either way.
    const glm::vec2 spread = start + glm::vec2(random_.range_float(-r, r), random_.range_float(-r, r));
    // Keeps the divisions below defined when the duration is zero or negative.
    const float d = duration > 0 ? duration : 0.001f;
    float t = 0;
    while (sprite && t <= spreadDuration) {
        t += eng::time::delta_time();
        // The pace depends on the flight duration as well as spreadSpeed. With speed 2 and
        // duration 0.25 the curve input reaches 1 after 0.125 s, while the loop runs on until
        // spreadDuration has passed.
        const float k = std::clamp(spreadCurve.evaluate(t * spreadSpeed / d), 0.0f, 1.0f);
        if (auto* rect = RectOf(sprite.get())) rect->anchored_position = glm::mix(start, spread, k);
        co_await eng::next_frame();
    }
    co_await eng::wait_seconds(delayAfterSpread);
    // The sprite may have been destroyed during the wait, so the reference is tested again before
    // use.
    if (!sprite) co_return;
    auto* rect = RectOf(sprite.get());
    const glm::vec2 from = rect ? rect->anchored_position : start;
    // The target is read once per flight: reading a rectangle lays its canvas out.
    const glm::vec2 target = TargetPoint();
    t = 0;
    while (sprite && t <= duration) {
        // Time advances before the curve is read, so the last step is taken just past `duration`;
        // at movementSpeed 1 the curve input has then reached 1.
        t += eng::time::delta_time();
        const float k = std::clamp(movementCurve.evaluate(t * movementSpeed / d), 0.0f, 1.0f);
        if (auto* r2 = RectOf(sprite.get())) r2->anchored_position = glm::mix(from, target, k);
        co_await eng::next_frame();
    }
    if (sprite) ReturnSprite(*sprite);
}

// Reuses the first hidden sprite or adds a new one, still hidden, for the caller to place and
// show. The pool may grow past poolLimit here; the limit is applied on return.
eng::SceneObject* CurrencyUI2DExplosion::GetSprite() {
    for (const auto& s : pooledSprites)
        if (s && !Shown(*s)) return s.get();
    if (!spritesTemplate || !spritesHolder) return nullptr;
    eng::SceneObject& copy = eng::instantiate(*spritesTemplate, &spritesHolder->transform());
    Show(copy, false);
    pooledSprites.emplace_back(&copy);
    return &copy;
}

void CurrencyUI2DExplosion::ReturnSprite(eng::SceneObject& sprite) {
    int idle = 0;
    for (const auto& s : pooledSprites)
        if (s && !Shown(*s)) ++idle;
    // The returning sprite is still shown and so is not in the count. With a limit of 15, it is
    // kept when 14 are idle and destroyed when 15 are.
    if (idle < poolLimit) {
        Show(sprite, false);
        return;
    }
    // Taken out of the pool before it is destroyed, so the list keeps no reference to it.
    pooledSprites.erase(
        std::remove_if(pooledSprites.begin(), pooledSprites.end(),
                       [&](const eng::Ref<eng::SceneObject>& s) { return s.get() == &sprite; }),
        pooledSprites.end());
    eng::World::current().destroy(sprite);
}

}  // namespace Tarnwick::ForgewellFramework::CoinUI

using Tarnwick::ForgewellFramework::CoinUI::CurrencyUI2DExplosion;
// The pool, the canvas size and the holder position are left out because they are worked out at
// run time.
WK_COMPONENT(CurrencyUI2DExplosion, "Tarnwick.ForgewellFramework.CoinUI.CurrencyUI2DExplosion") {
    f.field("dontDestroyOnLoad", &CurrencyUI2DExplosion::dontDestroyOnLoad);
    f.field("spritesMovementTarget", &CurrencyUI2DExplosion::spritesMovementTarget);
    f.field("spritesHolder", &CurrencyUI2DExplosion::spritesHolder);
    f.field("spritesTemplate", &CurrencyUI2DExplosion::spritesTemplate);
    f.field("spriteSpawnPerSecond", &CurrencyUI2DExplosion::spriteSpawnPerSecond);
    f.field("valuePerSprite", &CurrencyUI2DExplosion::valuePerSprite);
    f.field("maxNumberOfsprites", &CurrencyUI2DExplosion::maxNumberOfsprites);
    f.field("spreadCurve", &CurrencyUI2DExplosion::spreadCurve);
    f.field("spreadRange", &CurrencyUI2DExplosion::spreadRange);
    f.field("spreadDuration", &CurrencyUI2DExplosion::spreadDuration);
    f.field("delayAfterSpread", &CurrencyUI2DExplosion::delayAfterSpread);
    f.field("spreadSpeed", &CurrencyUI2DExplosion::spreadSpeed);
    f.field("movementCurve", &CurrencyUI2DExplosion::movementCurve);
    f.field("movementDuration", &CurrencyUI2DExplosion::movementDuration);
    f.field("movementSpeed", &CurrencyUI2DExplosion::movementSpeed);
    f.field("poolLimit", &CurrencyUI2DExplosion::poolLimit);
}
