#pragma once
/// Moves every enabled spline follower once per frame, in the library update, on game time.
#include <cstddef>

#include "engine/core/world.h"
#include "engine/spline/update_list.h"

namespace eng {

class SplineFollower;

/// The followers of one world, in the order they were enabled. Followers join on enable and
/// leave on disable; one enabled during an update moves from the next one.
class SplineFollowerSystem final : public System {
public:
    /// Adds a follower (from its on_enable).
    void add(SplineFollower& follower) { followers_.add(follower); }
    /// Removes a follower (from its on_disable); safe during an update.
    void remove(SplineFollower& follower) { followers_.remove(follower); }
    /// Number of enabled followers.
    std::size_t size() const { return followers_.size(); }

    /// Moves every follower by `dt` seconds of game time.
    void library_update(float dt) override;

private:
    detail::UpdateList<SplineFollower> followers_;
};

}  // namespace eng
