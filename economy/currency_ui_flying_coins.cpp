/*
 * Streams coins from a play point to the origin of this component's rectangle. A play call sets
 * the origin, ends the previous stream and starts a new one. From then on two things run side by
 * side: on_frame emits coins into free slots and moves those in flight, while the Stream routine
 * ends the emission on time and runs the callback. They share the emission flag and counters, and
 * each coin copies what it needs at launch, so a new stream does not disturb coins already flying.
 */
#include "economy/currency_ui_flying_coins.h"

#include <algorithm>
#include <cmath>

#include "engine/data/fields.h"
#include "engine/data/instantiate.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/time/clock.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_conversions.h"
#include "engine/ui/rect_transform.h"

namespace Tarnwick::ForgewellFramework::CoinUI {
namespace {

constexpr float kPi = 3.14159265f;

// The image of the template that is the coin: the first image below the template's root.
eng::ui::Image* CoinOf(eng::SceneObject& fx) {
    for (eng::Transform* child : fx.transform().children())
        if (auto* image = child->scene_object().get_component_in_children<eng::ui::Image>(true)) return image;
    return nullptr;
}

}  // namespace

bool CurrencyUIFlyingCoins::InitializeSingleton() {
    if (!SingletonBase::InitializeSingleton()) return false;
    canvas = eng::ui::canvas_of(scene_object());
    // Without a template there are no slots, so no coin is ever shown, yet a stream still keeps
    // its timing and runs its callback.
    if (!flyingCoinsFXTemplate) return true;
    eng::SceneObject& fx = eng::instantiate(*flyingCoinsFXTemplate, &transform());
    coinVFX = &fx;
    coinEffectTransform = fx.get_component<eng::ui::RectTransform>();
    if (coinEffectTransform) coinEffectTransform->anchored_position = {-350, -1000};
    eng::ui::Image* coin = CoinOf(fx);
    if (coin == nullptr) {
        eng::log::error("[CurrencyUIFlyingCoins] " + flyingCoinsFXTemplate->name() +
                        " has no coin image below it; no coins can fly.");
        return true;
    }
    // The template's own coin stays hidden; only the copies made below fly.
    coin->set_enabled(false);
    // The slots are made once, under the target, so a stream allocates nothing while it plays
    // and coins in flight stay put when the emitter moves to the next play point.
    coins_.resize(static_cast<std::size_t>(std::max(0, maxCoins)));
    for (Coin& c : coins_) {
        eng::SceneObject& copy = eng::instantiate(coin->scene_object(), &transform());
        c.image = copy.get_component<eng::ui::Image>();
        if (c.image) c.image->set_enabled(false);
    }
    return true;
}

// At 12 coins per second, a value of 30 takes 2.5 seconds; negative values count as 0.
float CurrencyUIFlyingCoins::EmissionTime(int value) const {
    return emissionRate > 0 ? std::max(0, value) / emissionRate : 0.0f;
}

int CurrencyUIFlyingCoins::CoinsInFlight() const {
    return static_cast<int>(std::count_if(coins_.begin(), coins_.end(), [](const Coin& c) { return c.live; }));
}

// On failure origin_ is left alone, and as both callers go on regardless, the stream then leaves
// from the previous point.
bool CurrencyUIFlyingCoins::PlaceAtScreen(glm::vec2 screen, const eng::render::Camera* camera) {
    auto* rect = get_component<eng::ui::RectTransform>();
    glm::vec2 local(0);
    if (rect == nullptr || !eng::ui::screen_to_local_in_rect(*rect, screen, camera, local)) return false;
    origin_ = local;
    if (coinEffectTransform) coinEffectTransform->anchored_position = local;
    return true;
}

void CurrencyUIFlyingCoins::PlayAnimationUI(int value, glm::vec2 screenPosition, std::function<void()> callback) {
    CurrencyUIFlyingCoins* self = Instance();
    if (self == nullptr) return;
    if (self->coinVFX) self->coinVFX->set_active(true);
    self->PlaceAtScreen(screenPosition, self->canvas ? self->canvas->event_camera() : nullptr);
    // Must come before Play, because it stops every routine of this component, including one Play
    // had just started.
    self->StopAll();
    self->Play(value, std::move(callback));
}

void CurrencyUIFlyingCoins::PlayAnimationWorld(int value, const glm::vec3* worldPosition,
                                               std::function<void()> callback) {
    CurrencyUIFlyingCoins* self = Instance();
    if (self == nullptr) return;
    if (self->coinVFX) self->coinVFX->set_active(true);
    if (worldPosition != nullptr) {
        const eng::render::Camera* camera = eng::render::Camera::main();
        // This return and the one below come before StopAll, so a point that cannot be shown
        // leaves a running stream untouched.
        if (camera == nullptr) return;
        const glm::vec3 screen = eng::ui::world_to_screen_point(camera, *worldPosition);
        if (screen.z <= 0) return;  // behind the camera: nothing to see
        self->PlaceAtScreen(glm::vec2(screen), self->canvas ? self->canvas->event_camera() : nullptr);
    }
    self->StopAll();
    self->Play(value, std::move(callback));
}

// A stream stopped before its callback was due never runs it, since the callback lives in the
// stopped routine.
void CurrencyUIFlyingCoins::StopAll() {
    stop_all_routines();
    // Stopping ends the emission; coins already flying finish their flight.
    emitting_ = false;
    toEmit_ = 0;
    remaining_ = 0;
}

void CurrencyUIFlyingCoins::Play(int value, std::function<void()> callback) {
    // The stream aims at this component, the target, at the origin of its own rectangle.
    lifetime_ = std::max(0.05f, lifeTimeCurve.evaluate(glm::length(origin_)));
    emitting_ = true;
    toEmit_ = 1;  // the first coin leaves at once
    // Even a value of zero or less sends one coin.
    remaining_ = std::max(1, value);
    // The routine and the coins get the same flight time, so the callback falls at about the
    // moment the first coin lands.
    start_routine(Stream(lifetime_, EmissionTime(value), std::move(callback)));
}

eng::Routine CurrencyUIFlyingCoins::Stream(float lifetime, float emission, std::function<void()> callback) {
    // The callback runs when the first coins arrive; the emission stops after its time. Whichever
    // comes first is waited for first, then the difference.
    if (lifetime <= emission) {
        co_await eng::wait_seconds(lifetime);
        if (callback) callback();
        co_await eng::wait_seconds(emission - lifetime);
        emitting_ = false;
    } else {
        co_await eng::wait_seconds(emission);
        emitting_ = false;
        co_await eng::wait_seconds(lifetime - emission);
        if (callback) callback();
    }
}

// Launches a coin from the first free slot that still has an image. Start point and flight time
// are copied into the slot because the next play call changes origin_ and lifetime_.
void CurrencyUIFlyingCoins::Emit() {
    for (Coin& c : coins_) {
        if (c.live || !c.image) continue;
        c.live = true;
        c.from = origin_;
        c.age = 0;
        c.life = lifetime_;
        c.bow = random_.range_float(-spread, spread);
        c.image->set_enabled(true);
        if (auto* rect = c.image->get_component<eng::ui::RectTransform>()) rect->anchored_position = origin_;
        return;
    }
    // Every slot is flying: this coin is dropped, as a full particle buffer drops new particles.
}

void CurrencyUIFlyingCoins::on_frame() {
    const float dt = eng::time::delta_time();
    if (emitting_) {
        // Fractions carry over between frames: 12 per second at 60 frames per second adds 0.2 a
        // frame, so a coin leaves every fifth frame, and a long frame releases several at once.
        toEmit_ += emissionRate * dt;
        // A coin dropped for want of a slot still counts against remaining_, so a full screen does
        // not prolong the stream.
        for (; toEmit_ >= 1 && remaining_ > 0; toEmit_ -= 1, --remaining_) Emit();
        if (remaining_ == 0) emitting_ = false;
    }
    for (Coin& c : coins_) {
        if (!c.live) continue;
        c.age += dt;
        // The image may have been destroyed in flight; the slot is released without reporting an
        // arrival.
        if (!c.image) {
            c.live = false;
            continue;
        }
        if (c.age >= c.life) {
            // The slot is freed before the event is raised, so listeners already see this coin as
            // landed.
            c.live = false;
            c.image->set_enabled(false);
            OnCoinArrived.raise();
            continue;
        }
        // Play keeps the flight time at 0.05 s or more, so this never divides by zero.
        const float k = c.age / c.life;
        const float travelled = k * k;  // speeds up into the counter
        // The target is (0, 0), so the way there is simply the negated start point.
        const glm::vec2 along = -c.from;
        const float len = glm::length(along);
        // The unit vector at right angles to the path; a coin that starts on the target has no
        // direction and gets no bow.
        const glm::vec2 side = len > 0 ? glm::vec2(-along.y, along.x) / len : glm::vec2(0);
        // The sine is zero at both ends, so the bow bends only the middle. From (-300, 400) with a
        // bow of 40, halfway in time the coin has covered a quarter of the path, (-225, 300), plus
        // (32, 24) sideways, giving (-193, 324).
        const glm::vec2 at = c.from + along * travelled + side * (c.bow * std::sin(kPi * k));
        if (auto* rect = c.image->get_component<eng::ui::RectTransform>()) rect->anchored_position = at;
        // Scale grows from 0.7 to 1.2 at about 36% of the flight and is back to 0.7 at about 71%;
        // the min holds it there until arrival.
        c.image->transform().set_local_scale(glm::vec3(0.7f + 0.5f * std::sin(kPi * std::min(1.0f, k * 1.4f))));
    }
}

}  // namespace Tarnwick::ForgewellFramework::CoinUI

using Tarnwick::ForgewellFramework::CoinUI::CurrencyUIFlyingCoins;
// The canvas and emitter references are left out because InitializeSingleton fills them in.
WK_COMPONENT(CurrencyUIFlyingCoins, "Tarnwick.ForgewellFramework.CoinUI.CurrencyUIFlyingCoins") {
    f.field("dontDestroyOnLoad", &CurrencyUIFlyingCoins::dontDestroyOnLoad);
    f.field("lifeTimeCurve", &CurrencyUIFlyingCoins::lifeTimeCurve);
    f.field("flyingCoinsFXTemplate", &CurrencyUIFlyingCoins::flyingCoinsFXTemplate);
    f.field("emissionRate", &CurrencyUIFlyingCoins::emissionRate);
    f.field("maxCoins", &CurrencyUIFlyingCoins::maxCoins);
    f.field("spread", &CurrencyUIFlyingCoins::spread);
}
