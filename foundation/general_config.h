#pragma once
/// The general configuration of the game (asset menu "Forgewell Framework/Data/Game Config",
/// default file name "GameConfig"): master volume, the trade interval and the payment
/// acceleration curve.
#include "engine/core/data_asset.h"
#include "engine/core/registration.h"
#include "engine/math/animation_curve.h"

namespace Tarnwick::ForgewellFramework {

class GeneralConfig : public eng::DataAsset {
public:
    float gameVolume = 1.0f;
    /// Seconds between two ticks of every resource trader; also the flight time of traded items.
    float ResourceTradingInterval = 0.75f;
    /// Elapsed seconds of paying into a buyable → speed-up factor.
    eng::AnimationCurve transactionAcceleration;

    float GameVolume() const { return gameVolume; }
    /// Stores the value and sets the master audio volume to it.
    void SetGameVolume(float value);
};

}  // namespace Tarnwick::ForgewellFramework
