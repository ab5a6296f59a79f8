/*
 * Splits a currency change into ticks and applies each share when its visual lands. Both start
 * methods end in TickRoutine, which for each step builds a Landing, hands it to the subclass's
 * CreateVisualEffect inside a callback and waits until the next launch. Land gives back the
 * spend's reservation, calls the gain or spend function and raises the tick events. Flying spends
 * are counted twice: per currency in a map shared by all copies, which limits new spends, and per
 * copy in inFlight_.
 */
#include "economy/visual_transaction_variation.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "economy/currency.h"
#include "engine/data/fields.h"
#include "engine/data/instantiate.h"
#include "engine/platform/block_pool.h"
#include "engine/platform/log.h"
#include "engine/platform/static_registry.h"
#include "foundation/pool_manager.h"

namespace Tarnwick::Bank::Effects {

namespace {

// The first call builds the map and registers its clearing with the static registry, once.
// Currencies serve as keys by address and are not read through.
std::unordered_map<const Currency*, int>& Reserved() {
    static std::unordered_map<const Currency*, int> map;
    static const bool registered [[maybe_unused]] = [] {
        eng::static_registry::add([] { Reserved().clear(); });
        return true;
    }();
    return map;
}

// One tick's spend in flight: held by the tick's callback, released when the tick is applied or
// when the callback is dropped without running (its visual was lost).
class Reservation {
public:
    Reservation(const Currency* currency, int amount, std::shared_ptr<int> inFlight)
        : currency_(currency), amount_(amount), inFlight_(std::move(inFlight)) {
        *inFlight_ += amount_;
        if (currency_ != nullptr) Reserved()[currency_] += amount_;
    }
    // A copy would give the same amount back a second time.
    Reservation(const Reservation&) = delete;
    Reservation& operator=(const Reservation&) = delete;
    ~Reservation() { Release(); }
    void Release() {
        // Runs again from the destructor after a normal landing; the amount set to zero below
        // makes that second call do nothing.
        if (amount_ == 0) return;
        *inFlight_ -= amount_;
        if (currency_ != nullptr) {
            auto& map = Reserved();
            // Looked up rather than indexed, because the registry may have cleared the map since
            // the launch. With 3 and 2 reserved the entry is 5; releasing the 3 leaves 2, and
            // releasing the 2 erases it.
            auto it = map.find(currency_);
            if (it != map.end() && (it->second -= amount_) <= 0) map.erase(it);
        }
        amount_ = 0;
    }

private:
    const Currency* currency_;
    int amount_;
    // Shared with the variation's copy, so a tick that outlives that copy can still lower the
    // counter.
    std::shared_ptr<int> inFlight_;
};

// One tick of a transaction, applied when its visual lands.
struct Landing {
    eng::Ref<VisualTransactionVariation> self;
    int step = 0;
    int quantity = 0;
    std::shared_ptr<Reservation> reservation;
    VisualTransactionVariation::AmountCallback gain, spend;

    void Land() {
        // Released before the spend, so that nothing run by the spend sees the amount both gone
        // from the balance and still reserved. With 10 stored and 4 landing, 6 are then available
        // rather than 2.
        if (reservation) reservation->Release();
        if (step > 0) {
            if (gain) gain(step);
        } else if (spend) {
            spend(-step);
        }
        // If the variation is gone, the amount has still been applied and just the events are left
        // out.
        if (VisualTransactionVariation* v = self.get()) v->TickLanded(step, quantity);
    }
};

glm::vec3 PositionOf(const eng::Ref<eng::SceneObject>& obj, const glm::vec3& offset) {
    return obj ? obj->transform().position() + offset : offset;
}

}  // namespace

glm::vec3 VisualTransactionVariation::Origin() const { return PositionOf(originTransform, originOffSet); }
glm::vec3 VisualTransactionVariation::Target() const { return PositionOf(targetTransform, targetOffSet); }

int VisualTransactionVariation::ReservedSpends(const Currency* currency) {
    auto& map = Reserved();
    // A lookup that adds no entry for a currency without flying spends.
    auto it = map.find(currency);
    return it == map.end() ? 0 : it->second;
}

void VisualTransactionVariation::SetPositions(eng::SceneObject* target, std::optional<glm::vec3> targetOffset,
                                              eng::SceneObject* origin, std::optional<glm::vec3> originOffset) {
    targetTransform = target;
    // An offset left out is set to zero; the one from an earlier transaction is not kept.
    targetOffSet = targetOffset.value_or(glm::vec3(0));
    originTransform = origin;
    originOffSet = originOffset.value_or(glm::vec3(0));
}

eng::Routine VisualTransactionVariation::StartTransactionWithCurrency(int value, Currency* currency,
                                                                      std::optional<float> duration,
                                                                      std::optional<int> visualQuantity) {
    if (currency == nullptr) {
        eng::log::error("[VisualTransactionVariation] " + name() + ": a transaction of " + std::to_string(value) +
                        " has no currency; nothing is applied.");
        // With zero the caller still gets a routine, which ends without launching a tick.
        value = 0;
    } else if (value < 0) {
        // What the player has, less the spends of this currency still flying.
        const int available = std::max(0, currency->CurrentValue() - ReservedSpends(currency));
        // With 12 stored and 5 in flight, 7 are available, so a spend of 10 becomes -7. With
        // nothing available the value becomes 0 and no tick is launched.
        if (value + available < 0) value = -available;
    }
    // The callbacks run when the visuals land, so each tests the reference again before using the
    // currency.
    eng::Ref<Currency> kind(currency);
    auto gain = [kind](int amount) {
        if (kind) kind->Gain(amount);
    };
    auto spend = [kind](int amount) {
        if (kind) kind->Spend(amount);
    };
    const int quantity = visualQuantity.value_or(visualObjectQuantity);
    // At least one tick, because TickRoutine divides by the quantity.
    return TickRoutine(value, duration.value_or(transactionDuration), quantity <= 0 ? 1 : quantity, gain, spend,
                       currency);
}

eng::Routine VisualTransactionVariation::StartTransaction(int value, std::optional<float> duration,
                                                          std::optional<int> visualQuantity, AmountCallback gain,
                                                          AmountCallback spend) {
    const int quantity = visualQuantity.value_or(visualObjectQuantity);
    // With no currency passed on, spends count in this copy's InFlight but not in ReservedSpends.
    return TickRoutine(value, duration.value_or(transactionDuration), quantity <= 0 ? 1 : quantity, std::move(gain),
                       std::move(spend), nullptr);
}

eng::Routine VisualTransactionVariation::TickRoutine(int value, float duration, int quantity, AmountCallback gain,
                                                     AmountCallback spend, const Currency* reservedCurrency) {
    const float share = static_cast<float>(value) / static_cast<float>(quantity);
    // Rounded away from zero, so the steps can't fall short of the value: 10 over 4 objects gives
    // a step of 3 and -10 gives -3.
    const int defaultStep = value > 0 ? static_cast<int>(std::ceil(share)) : static_cast<int>(std::floor(share));
    // The wait also follows the last launch: 4 ticks over 2 seconds launch at 0, 0.5, 1 and 1.5,
    // and the routine ends at about 2.
    const float loopDelay = duration / static_cast<float>(quantity);
    int amountSoFar = 0;
    if (value == 0) co_return;
    eng::Ref<VisualTransactionVariation> self(this);
    for (int i = 0; i < quantity; ++i) {
        // Set before the visual is made, since a variation may land its tick inside
        // CreateVisualEffect and TickLanded reads this index.
        currentLoopIndex_ = i;
        int step = defaultStep;
        // The last step is cut to what remains: 10 over 4 objects runs as 3, 3, 3 and 1. The next
        // line does the same for spends.
        if (value > 0 && step + amountSoFar > value) step = value - amountSoFar;
        if (value < 0 && step + amountSoFar < value) step = value - amountSoFar;
        // Rounding can use up the value before the objects: 3 over 5 objects gives 1, 1, 1 and
        // then 0, which ends the routine here.
        if (step == 0) co_return;
        // What the tick does when its visual lands, shared by the copies of its callback. Both it and
        // a spend's reservation come from the block pool: ticks fly on every transaction.
        auto landing = std::allocate_shared<Landing>(eng::BlockAllocator<Landing>{});
        landing->self = self;
        landing->step = step;
        landing->quantity = quantity;
        landing->gain = gain;
        landing->spend = spend;
        // Reserved before the visual is created, so the amount counts from launch even if the tick
        // lands at once. The reservation takes a positive amount, hence -step.
        if (step < 0)
            landing->reservation = std::allocate_shared<Reservation>(eng::BlockAllocator<Reservation>{},
                                                                     reservedCurrency, -step, inFlight_);
        CreateVisualEffect([landing = std::move(landing)] { landing->Land(); });
        amountSoFar += step;
        co_await eng::wait_seconds(loopDelay);
        currentLoopIndex_ = i + 1;  // a visual landing from now on belongs to no first or last tick
    }
}

void VisualTransactionVariation::TickLanded(int step, int quantity) {
    OnFinishedTick.raise(step);
    // Compares the index of the latest launch, not that of the tick that landed. With a quantity
    // of 1 the index 0 matches here first, so OnFirstTick is raised and OnLastTick is not.
    if (currentLoopIndex_ == 0)
        OnFirstTick.raise(step);
    else if (currentLoopIndex_ == quantity - 1)
        OnLastTick.raise(step);
}

// Returns null when there is nothing to show; the caller must still run its callback, or the
// tick's amount is not applied.
eng::SceneObject* VisualTransactionVariation::SpawnVisual(const glm::vec3& position) {
    if (!visualObject) {
        eng::log::error("[VisualTransactionVariation] " + name() + " has no visualObject; the tick is applied without a visual.");
        return nullptr;
    }
    if (useObjectPooling) {
        eng::SceneObject* pooled = Utils::PoolManager::GetObject(visualObject->name(), position, glm::quat(1, 0, 0, 0));
        if (pooled == nullptr)
            eng::log::error("[VisualTransactionVariation] " + name() + ": no pool named \"" + visualObject->name() +
                            "\"; the tick is applied without a visual.");
        return pooled;
    }
    return &eng::instantiate(*visualObject, position, glm::quat(1, 0, 0, 0));
}

}  // namespace Tarnwick::Bank::Effects

using Tarnwick::Bank::Effects::VisualTransactionVariation;
// The origin, target and offsets are not data fields; SetPositions fills them in at run time.
WK_ASSET(VisualTransactionVariation, "Tarnwick.Bank.Effects.VisualTransactionVariation") {
    f.field("visualObject", &VisualTransactionVariation::visualObject);
    f.field("visualObjectQuantity", &VisualTransactionVariation::visualObjectQuantity);
    f.field("transactionDuration", &VisualTransactionVariation::transactionDuration);
    f.field("useObjectPooling", &VisualTransactionVariation::useObjectPooling);
}
