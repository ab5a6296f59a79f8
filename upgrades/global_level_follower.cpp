/*
 * Raises a record's starting level to its asset's global level, once in Follow and again on each
 * OnUpdateLevel event. Each subscription is kept with its asset so that StopFollowing can remove
 * it.
 */
#include "upgrades/global_level_follower.h"

#include "upgrades/instance_upgrade.h"
#include "upgrades/upgrade.h"

namespace Tarnwick::Upgrades {

bool GlobalLevelFollower::Lift(InstanceUpgrade& record) {
    Upgrade* asset = record.Upgrade();
    if (asset == nullptr) return false;
    const int level = asset->Level();
    // An equal level is no rise: a record at 2 stays untouched until the asset reaches 3.
    if (level <= record.StartingLevel()) return false;
    record.SetStartingLevel(level);
    return true;
}

void GlobalLevelFollower::Follow(InstanceUpgrade& record, std::function<void()> lifted) {
    Upgrade* asset = record.Upgrade();
    if (asset == nullptr) return;
    // The result is ignored: `lifted` reports later rises, not this first one.
    Lift(record);
    InstanceUpgrade* followed = &record;
    const eng::Connection c = asset->OnUpdateLevel.add([followed, lifted](int, int) {
        if (Lift(*followed) && lifted) lifted();
    });
    followed_.push_back({eng::Ref<Upgrade>(asset), c});
}

void GlobalLevelFollower::StopFollowing() {
    for (const Followed& f : followed_)
        if (Upgrade* asset = f.asset.get()) asset->OnUpdateLevel.remove(f.connection);
    followed_.clear();
}

}  // namespace Tarnwick::Upgrades
