/*
 * Applies a volume change to both the stored configuration and the audio output in one call, and
 * lists the asset's fields by name.
 */
#include "foundation/general_config.h"

#include "engine/data/fields.h"
#include "foundation/master_volume.h"

namespace Tarnwick::ForgewellFramework {

void GeneralConfig::SetGameVolume(float value) {
    // Assigning `gameVolume` directly changes only the stored number, not what is heard.
    gameVolume = value;
    SetMasterVolume(value);
}

}  // namespace Tarnwick::ForgewellFramework

WK_ASSET(Tarnwick::ForgewellFramework::GeneralConfig, "Tarnwick.ForgewellFramework.GeneralConfig") {
    using Tarnwick::ForgewellFramework::GeneralConfig;
    f.field("gameVolume", &GeneralConfig::gameVolume);
    f.field("ResourceTradingInterval", &GeneralConfig::ResourceTradingInterval);
    f.field("transactionAcceleration", &GeneralConfig::transactionAcceleration);
}
