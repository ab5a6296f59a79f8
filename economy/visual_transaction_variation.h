#pragma once
/// A currency change shown as a short run of ticks: the amount is split over a number of visual
/// objects launched across a duration, and each tick's share is applied when its visual completes.
/// Every user works on its own run-time copy, since the positions of a transaction live in it.
///
/// Spends in flight are reserved against their currency from launch until they are applied (or
/// their visual is lost), so a new spend is limited to what is left after them and a balance is
/// never driven below zero by transactions.
#include <functional>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/data_asset.h"
#include "engine/core/inline_function.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/event/event.h"
#include "engine/routine/routine.h"

namespace Tarnwick::Bank {
class Currency;
}

namespace Tarnwick::Bank::Effects {

class VisualTransactionVariation : public eng::DataAsset {
public:
    using AmountCallback = std::function<void(int)>;
    /// Holds small captures in place (a tick's landing holds one shared pointer).
    using Callback = eng::InlineCallback;

    eng::Event<int> OnFirstTick;
    eng::Event<int> OnLastTick;
    /// A tick's visual completed; the tick's signed amount (negative for spends).
    eng::Event<int> OnFinishedTick;
    eng::Ref<eng::SceneObject> visualObject;
    int visualObjectQuantity = 0;
    float transactionDuration = 0;
    bool useObjectPooling = false;
    eng::Ref<eng::SceneObject> originTransform;
    glm::vec3 originOffSet{0};
    eng::Ref<eng::SceneObject> targetTransform;
    glm::vec3 targetOffSet{0};

    /// World position of the origin + its offset (the offset alone without an origin).
    glm::vec3 Origin() const;
    glm::vec3 Target() const;

    virtual void SetPositions(eng::SceneObject* target, std::optional<glm::vec3> targetOffset,
                              eng::SceneObject* origin, std::optional<glm::vec3> originOffset);
    /// The tick routine (unstarted) applying `value` to `currency`; a spend is first limited to the
    /// stored balance less the spends of that currency still in flight.
    virtual eng::Routine StartTransactionWithCurrency(int value, Currency* currency,
                                                      std::optional<float> duration = std::nullopt,
                                                      std::optional<int> visualQuantity = std::nullopt);
    /// The tick routine (unstarted): positive `value` gains through `gain`, negative spends through
    /// `spend` (called with positive amounts).
    virtual eng::Routine StartTransaction(int value, std::optional<float> duration, std::optional<int> visualQuantity,
                                          AmountCallback gain, AmountCallback spend);
    /// Shows one tick's visual; `callBack` applies the tick once the visual completes.
    virtual void CreateVisualEffect(Callback callBack) = 0;

    /// The sum of this copy's spends launched and not yet applied (positive).
    int InFlight() const { return inFlight_ ? *inFlight_ : 0; }
    /// The spends of `currency` launched through any copy and not yet applied (positive).
    static int ReservedSpends(const Currency* currency);
    /// A tick of `step` (of a transaction of `quantity` ticks) has landed: raises its tick events.
    /// Called by the tick's own callback.
    void TickLanded(int step, int quantity);

protected:
    /// A scene object for one tick: from the pool named like `visualObject` or a new copy of it.
    eng::SceneObject* SpawnVisual(const glm::vec3& position);

private:
    eng::Routine TickRoutine(int value, float duration, int quantity, AmountCallback gain, AmountCallback spend,
                             const Currency* reservedCurrency);
    int currentLoopIndex_ = 0;
    std::shared_ptr<int> inFlight_ = std::make_shared<int>(0);
};

}  // namespace Tarnwick::Bank::Effects
