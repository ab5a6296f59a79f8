#pragma once
/// The two phases of a carrying helper.
namespace Tarnwick::ForgewellFramework {

enum class CargoMoverState : int {
    Collecting = 0,
    Delivering = 1,
};

}  // namespace Tarnwick::ForgewellFramework
