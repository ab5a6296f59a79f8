#pragma once
/// Trigger contact events: what a physics step found between triggers and the colliders they overlap.
#include <cstdint>

#include "engine/physics/ids.h"

namespace eng::physics {

/// The moment of a contact.
enum class ContactPhase : std::uint8_t {
    exit,   ///< The overlap ended in this step (never raised for a destroyed or disabled collider).
    enter,  ///< The overlap began in this step; a stay for the same pair follows in the same step.
    stay,   ///< The pair overlaps after this step; raised once per step for every overlapping pair.
};

/// One trigger contact. A pair of two triggers raises two events, one with each as `trigger`.
struct ContactEvent {
    ContactPhase phase = ContactPhase::stay;
    ColliderId trigger;                  ///< The trigger collider.
    ColliderId other;                    ///< The collider overlapping it (solid or trigger).
    std::uint64_t trigger_user_data = 0; ///< `user_data` of the trigger when the event was made.
    std::uint64_t other_user_data = 0;   ///< `user_data` of the other collider when the event was made.
};

}  // namespace eng::physics
