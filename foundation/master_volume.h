#pragma once
/// The master audio volume, as the game sets it. The audio layer installs the function that
/// applies the volume; until then the value is only remembered.
#include <functional>

namespace Tarnwick::ForgewellFramework {

using MasterVolumeSetter = std::function<void(float)>;

/// Installs the function that applies the master volume (an empty function removes it).
void InstallMasterVolumeSetter(MasterVolumeSetter setter);
/// Sets the master volume: remembered, and applied through the installed setter if any.
void SetMasterVolume(float volume);
/// The last volume set (1 before any).
float MasterVolume();

}  // namespace Tarnwick::ForgewellFramework
