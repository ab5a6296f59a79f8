#pragma once
/// A generic payer on the player: pays its currencies into every buyable it touches, an
/// interaction per cooldown with the amounts of a buy method, and collects from collectables.
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/event/event.h"
#include "engine/physics/collider.h"

namespace eng {
class Transform;
}

namespace Tarnwick::Bank {

class BuyMethod;
class Currency;
class IBuyable;
class ICollectable;

class Buyer : public eng::Component {
public:
    std::vector<eng::Ref<Currency>> currencies;
    bool useParticles = true;
    /// The method of buyables that have none of their own.
    eng::Ref<BuyMethod> method;
    bool useCache = true;
    /// Cooldown left before the next interaction.
    float currentTime = 0;
    inline static eng::StaticEvent<> OnEnteredABuyable;
    inline static eng::StaticEvent<> OnExitOfBuyable;
    /// The rebuy count after each purchase (1 for a collection).
    eng::Event<int> OnBuy;
    int rebuyCount = 0;
    std::vector<eng::Ref<eng::SceneObject>> buyableObjectsCache;
    std::unordered_map<const eng::SceneObject*, std::vector<IBuyable*>> buyablesOfObjectCache;

    void TryBuy(IBuyable* buyable, eng::Transform* from);
    void TryCollect(ICollectable* collectable, eng::Transform* from);

    void on_trigger_enter(eng::Collider& other) override;
    void on_trigger_stay(eng::Collider& other) override;
    void on_trigger_exit(eng::Collider& other) override;
    void on_frame() override;

private:
    bool Pays(const Currency* currency) const;
    BuyMethod* MethodOf(IBuyable* buyable);
    void DropStaleCacheEntries();
};

}  // namespace Tarnwick::Bank
