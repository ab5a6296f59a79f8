#pragma once
/// Lets per-owner levels follow their upgrade assets' global levels. A level bought for an asset
/// (on an upgrade pad or at the station) raises the asset's global level; an owner that follows
/// one of its records lifts that record's `startingLevel` to the global level, now and after every
/// write of it, so the bought level counts for every owner of the asset (the herder, each helper,
/// each counter). The owner is called back after each later lift to re-read its values.
#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/event/event.h"

namespace Tarnwick::Upgrades {

class InstanceUpgrade;
class Upgrade;

class GlobalLevelFollower {
public:
    GlobalLevelFollower() = default;
    GlobalLevelFollower(const GlobalLevelFollower&) = delete;
    GlobalLevelFollower& operator=(const GlobalLevelFollower&) = delete;
    ~GlobalLevelFollower() { StopFollowing(); }

    /// Lifts `record` to its asset's level now and on every later write of that level, then calls
    /// `lifted`. The record must outlive the following (it lives in the owner's run-time copy).
    void Follow(InstanceUpgrade& record, std::function<void()> lifted = {});
    /// Drops every subscription (owners call it when destroyed).
    void StopFollowing();

    /// Lifts the record's lowest level to its asset's global level; true when it rose.
    static bool Lift(InstanceUpgrade& record);

private:
    struct Followed {
        eng::Ref<Upgrade> asset;
        eng::Connection connection;
    };
    std::vector<Followed> followed_;
};

}  // namespace Tarnwick::Upgrades
