/*
 * Keeps one process-wide volume and an optional function that applies it, both in a lazily built
 * static that registers its own reset to the defaults.
 */
#include "foundation/master_volume.h"

#include "engine/platform/static_registry.h"

namespace Tarnwick::ForgewellFramework {
namespace {

struct MasterVolumeState {
    MasterVolumeSetter setter;
    float volume = 1.0f;
};

MasterVolumeState& State() {
    static MasterVolumeState state = [] {
        eng::static_registry::add([] { State() = MasterVolumeState{}; });
        return MasterVolumeState{};
    }();
    return state;
}

}  // namespace

void InstallMasterVolumeSetter(MasterVolumeSetter setter) { State().setter = std::move(setter); }

void SetMasterVolume(float volume) {
    MasterVolumeState& s = State();
    // Stored first, so a setter that calls MasterVolume() already reads the new value.
    s.volume = volume;
    if (s.setter) s.setter(volume);
}

float MasterVolume() { return State().volume; }

}  // namespace Tarnwick::ForgewellFramework
