#pragma once
/// A coin lying in the world: touched by the herder (tag "Player") it adds `value` to the
/// name-keyed balance `currencyName`, plays its "Collect" animation and its effect, and is
/// destroyed `delayToDestroyCoin` seconds later. It credits at most once per enable.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

namespace eng::anim {
class Animator;
}

namespace Tarnwick::ForgewellFramework::CoinUI {

class CurrencyCollectable : public eng::Component {
public:
    std::string currencyName = "Default";
    int value = 1;
    float delayToDestroyCoin = 0.5f;
    /// Required: plays the "Collect" trigger.
    eng::Ref<eng::anim::Animator> anim;
    /// Optional: unparented and shown on collection, destroyed with the coin.
    eng::Ref<eng::SceneObject> collectFX;
    bool collected = false;

    void Collect();

    void on_create() override;
    void on_enable() override { collected = false; }
    void on_trigger_enter(eng::Collider& other) override;
};

}  // namespace Tarnwick::ForgewellFramework::CoinUI
