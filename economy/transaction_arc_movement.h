#pragma once
/// Ticks shown as objects hopping along an arc from the origin to the target; a tick is applied
/// when its object lands.
#include <string>

#include "economy/visual_transaction_variation.h"
#include "engine/math/animation_curve.h"

namespace Tarnwick::Bank::Effects {

class TransactionArcMovement : public VisualTransactionVariation {
public:
    float objectMovementDuration = 0;
    /// Height over time of the first half of the flight (mirrored for the second half).
    eng::AnimationCurve curveMovement;
    /// Bool parameter set on the first child's animation controller instead of the curve hop.
    std::string animationBool;
    bool useRandomRotation = false;

    void CreateVisualEffect(Callback callBack) override;
    /// An object of the pool named like `visualObject`, at the zero position without a rotation.
    virtual eng::SceneObject* GetObjectInPool();
};

}  // namespace Tarnwick::Bank::Effects
