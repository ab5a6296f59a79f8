#pragma once
/// Handles to the objects of a physics world: a slot index plus the generation of that slot, so an
/// id of a destroyed object never names the object that later reuses its slot.
#include <cstdint>

namespace eng::physics {

/// A collider of a `PhysicsWorld`. The default id (generation 0) names nothing.
struct ColliderId {
    std::uint32_t index = 0;       ///< Slot in the world's collider table.
    std::uint32_t generation = 0;  ///< Generation of the slot when the collider was created; never 0.

    /// True for the id that names no collider.
    constexpr bool is_null() const { return generation == 0; }
    /// The id packed into one integer (index high, generation low), for keyed containers.
    constexpr std::uint64_t key() const { return (std::uint64_t{index} << 32) | generation; }
    friend constexpr bool operator==(ColliderId, ColliderId) = default;
};

/// A body of a `PhysicsWorld`. The default id (generation 0) names nothing.
struct BodyId {
    std::uint32_t index = 0;       ///< Slot in the world's body table.
    std::uint32_t generation = 0;  ///< Generation of the slot when the body was created; never 0.

    /// True for the id that names no body.
    constexpr bool is_null() const { return generation == 0; }
    /// The id packed into one integer (index high, generation low), for keyed containers.
    constexpr std::uint64_t key() const { return (std::uint64_t{index} << 32) | generation; }
    friend constexpr bool operator==(BodyId, BodyId) = default;
};

}  // namespace eng::physics
