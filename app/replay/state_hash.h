#pragma once
// A digest of a running farm's state, to tell whether a replay is where its recording was.
#include <cstdint>
#include <string>

namespace eng {
class World;
}
namespace Tarnwick::SaveSystem {
class Save;
}

namespace app::replay {

/// 64-bit FNV-1a of: the frame count and game time, the global random generator's state, every
/// scene object in creation order (name, whether active, local position, rotation and scale, bit
/// for bit), the preference store's entries and the save store's table (`store` may be null).
std::uint64_t StateHash(const eng::World& world, const Tarnwick::SaveSystem::Save* store);

/// The hash as 16 hex digits.
std::string HashText(std::uint64_t hash);

}  // namespace app::replay
