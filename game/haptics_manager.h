#pragma once
/// Vibrations for the game's events: a light tap for a collected coin and a bark, a heavy tap when
/// wool is gained or handed over and when the farm grows by a tile of `farmExpansionType`, a soft tap
/// when a screen opens or a button is clicked. Taps go through the vibrator's database by the
/// pattern asset's name, so its master switch applies.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace TarnHaptics {
class VibrationDataAsset;
}
namespace Tarnwick::ForgewellFramework {
class Tile;
class TileBoughtType;
}  // namespace Tarnwick::ForgewellFramework

namespace Tarnwick::Woldkeep {

class HapticsManager : public eng::Component {
  public:
    bool dontDestroyOnLoad = false;
    eng::Ref<TarnHaptics::VibrationDataAsset> lightTap;
    eng::Ref<TarnHaptics::VibrationDataAsset> heavyTap;
    eng::Ref<TarnHaptics::VibrationDataAsset> softTap;
    eng::Ref<ForgewellFramework::TileBoughtType> farmExpansionType;

    void on_create() override;
    void on_destroy() override;

    void LightTap() { Play(lightTap); }
    void HeavyTap() { Play(heavyTap); }
    void SoftTap() { Play(softTap); }

  private:
    void Play(const eng::Ref<TarnHaptics::VibrationDataAsset>& pattern);
    void TileBought(ForgewellFramework::Tile* tile);
};

}  // namespace Tarnwick::Woldkeep
