/*
 * Spends the listed currencies into buyables the player touches and collects from collectables,
 * with currentTime as the cooldown shared by both. Entering a trigger makes a first purchase
 * attempt; the repeats come from on_frame over the cached objects when useCache is set, and from
 * on_trigger_stay otherwise. Purchases go through TryBuy, which lets the buyable say how much it
 * accepted before that amount leaves the currency.
 */
#include "economy/buyer.h"

#include <algorithm>

#include "economy/buy_method.h"
#include "economy/i_buyable.h"
#include "economy/i_collectable.h"
#include "economy/currency.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "engine/time/clock.h"

namespace Tarnwick::Bank {

// Currencies are matched by identity, so a different asset with equal contents does not count, and
// a null one is refused.
bool Buyer::Pays(const Currency* currency) const {
    if (currency == nullptr) return false;
    return std::any_of(currencies.begin(), currencies.end(), [currency](const eng::Ref<Currency>& c) { return c.get() == currency; });
}

// The buyable's own method wins over the buyer's. The result can be null, so callers must test it.
BuyMethod* Buyer::MethodOf(IBuyable* buyable) {
    if (BuyMethod* own = buyable->BuyMethod()) return own;
    if (!method)
        eng::log::error("[Buyer] " + scene_object().name() + " has no buy method, and the buyable has none of its own.");
    return method.get();
}

void Buyer::TryBuy(IBuyable* buyable, eng::Transform* from) {
    Currency* currency = buyable->Currency();
    if (!Pays(currency)) return;
    const int balance = currency->CurrentValue();
    if (balance < 1) return;
    BuyMethod* m = MethodOf(buyable);
    if (m == nullptr) return;
    const int value = m->GetValueSpentPerInteraction(buyable->AmountSpentIdeallyEachInteraction());
    // With a balance of 3 and a method asking for 5, 3 are offered; if the buyable accepts 2, just
    // those 2 are spent below.
    const int spent = buyable->Spent(std::min(balance, value));
    // A refused offer ends the streak and sets no cooldown, so the buyable can be tried again on
    // the next frame.
    if (spent < 1) {
        rebuyCount = 0;
        return;
    }
    currentTime = m->GetCooldownTime();
    ++rebuyCount;
    // Listeners run before the currency is lowered, so they still read the balance from before
    // this purchase.
    OnBuy.raise(rebuyCount);
    currency->Spend(spent);
    if (useParticles) currency->SpentEffects(from);
}

void Buyer::TryCollect(ICollectable* collectable, eng::Transform* from) {
    Currency* currency = collectable->Currency();
    if (!Pays(currency)) return;
    const int amount = collectable->Gain();
    if (amount <= 0) return;
    // The cooldown comes from the buyer's own method. Without one the gain is still credited and
    // currentTime stays as it was.
    if (method)
        currentTime = method->GetCooldownTime();
    else
        eng::log::error("[Buyer] " + scene_object().name() + " has no buy method; a collection sets no cooldown.");
    currency->Gain(amount);
    OnBuy.raise(1);
    if (useParticles) currency->GainEffects(from);
}

void Buyer::on_trigger_enter(eng::Collider& other) {
    eng::SceneObject& obj = other.scene_object();
    std::vector<IBuyable*> buyables;
    obj.get_components(buyables);
    if (!buyables.empty()) {
        OnEnteredABuyable.raise();
        if (useCache) {
            // An object may enter through several colliders, so it is listed once, while its
            // buyables are replaced with the newest set.
            if (std::none_of(buyableObjectsCache.begin(), buyableObjectsCache.end(),
                             [&obj](const eng::Ref<eng::SceneObject>& r) { return r.get() == &obj; }))
                buyableObjectsCache.emplace_back(&obj);
            buyablesOfObjectCache[&obj] = buyables;
        }
        // The entry attempt does not look at the cooldown; the repeated attempts do.
        for (IBuyable* b : buyables) {
            if (BuyMethod* m = MethodOf(b)) m->EnterInBuyable();
            TryBuy(b, &obj.transform());
        }
    }
    // A purchase just made above has normally set the cooldown, in which case the same entry
    // collects nothing.
    if (currentTime <= 0) {
        std::vector<ICollectable*> collectables;
        obj.get_components(collectables);
        for (ICollectable* c : collectables) TryCollect(c, &obj.transform());
    }
}

void Buyer::on_trigger_stay(eng::Collider& other) {
    // With the cache on, on_frame makes the repeats; doing so here too would pay twice.
    if (useCache || currentTime > 0) return;
    std::vector<IBuyable*> buyables;
    other.scene_object().get_components(buyables);
    for (IBuyable* b : buyables) TryBuy(b, &other.scene_object().transform());
}

void Buyer::on_trigger_exit(eng::Collider& other) {
    eng::SceneObject& obj = other.scene_object();
    std::vector<IBuyable*> buyables;
    obj.get_components(buyables);
    // Leaving an object without buyables must not reset the streak of a pad the player still
    // stands on.
    if (buyables.empty()) return;
    std::erase_if(buyableObjectsCache, [&obj](const eng::Ref<eng::SceneObject>& r) { return r.get() == &obj; });
    buyablesOfObjectCache.erase(&obj);
    OnExitOfBuyable.raise();
    rebuyCount = 0;
}

// The map's keys are raw addresses that cannot show whether their object still exists, so entries
// without a matching live reference in the list are dropped. The keys are compared, not
// dereferenced.
void Buyer::DropStaleCacheEntries() {
    std::erase_if(buyablesOfObjectCache, [this](const auto& entry) {
        return std::none_of(buyableObjectsCache.begin(), buyableObjectsCache.end(),
                            [&entry](const eng::Ref<eng::SceneObject>& r) { return r.get() == entry.first; });
    });
}

void Buyer::on_frame() {
    // The frame that uses up the cooldown does not buy. At 0.04 s a frame, 0.1 s falls to 0.06,
    // 0.02 and -0.02, and the fourth frame buys.
    if (currentTime > 0) {
        currentTime -= eng::time::delta_time();
        return;
    }
    if (!useCache) return;
    bool dropped = false;
    // Walked by index, since a purchase may change the list and would invalidate iterators.
    for (std::size_t i = 0; i < buyableObjectsCache.size();) {
        eng::SceneObject* obj = buyableObjectsCache[i].get();
        if (obj == nullptr) {
            buyableObjectsCache.erase(buyableObjectsCache.begin() + static_cast<std::ptrdiff_t>(i));
            dropped = true;
            continue;  // the same index holds the next object now
        }
        auto it = buyablesOfObjectCache.find(obj);
        if (it != buyablesOfObjectCache.end()) {
            const std::vector<IBuyable*> buyables = it->second;  // a purchase may change the cache
            for (IBuyable* b : buyables) TryBuy(b, &obj->transform());
        }
        ++i;
    }
    if (dropped) DropStaleCacheEntries();
}

}  // namespace Tarnwick::Bank

using Tarnwick::Bank::Buyer;
WK_COMPONENT(Buyer, "Tarnwick.Bank.Buyer") {
    f.field("currencies", &Buyer::currencies);
    f.field("useParticles", &Buyer::useParticles);
    f.field("method", &Buyer::method);
    f.field("useCache", &Buyer::useCache);
}
