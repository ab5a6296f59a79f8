#pragma once
// Counts a run's progress from the game's own events (sheep admitted to a queue, sheep with wool
// on them handed to a shearer or pulled into a shearing machine, wool added to holders, customers whose order is complete, coin
// balance changes, tiles and upgrades bought) and samples the counters every few game seconds.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/run_report.h"
#include "engine/core/component.h"
#include "engine/event/event.h"
#include "game/sheep_tag.h"

namespace eng {
class SceneObject;
class SplineFollower;
}  // namespace eng
namespace Tarnwick::Tutorials {
class Tutorial;
}
namespace Tarnwick::Bank {
class Currency;
}
namespace Tarnwick::ForgewellFramework {
class ResourceHolder;
class ResourcePack;
class Tile;
}  // namespace Tarnwick::ForgewellFramework
namespace Tarnwick::Upgrades {
class Upgrade;
}
namespace Tarnwick::Woldkeep {
class Sheep;
}

namespace app {

class RunRecorder : public eng::Component {
public:
    /// The firsts the timeline notes once each.
    enum FirstOf {
        kFirstQueued,
        kFirstSheared,
        kFirstWhite,
        kFirstBlack,
        kFirstPurple,
        kFirstCustomer,
        kFirstCoins,
        kFirstTile,
        kFirstUpgrade,
        kFirstCount
    };

    /// Game seconds between two samples of the counters.
    double samplePeriod = 5.0;

    /// What has been counted so far (`game_seconds` and `frames` are the caller's).
    RunReport& Report() { return report_; }
    /// Takes a last sample and the coin balance; call before the world shuts down.
    void Finish();

    void on_create() override;
    void on_late_frame() override;
    void on_destroy() override;

private:
    /// True the first time `which` is reached; the detail of a milestone is only built then.
    bool First(FirstOf which);
    void Milestone(FirstOf which, const std::string& detail);
    void Subscribe();
    static bool FarmLoaded();
    void HandleLevelStarted();
    void WatchHolders();
    void Sample();
    RunReport::Snapshot TakeSnapshot() const;

    void HandleUnitEntered(eng::SplineFollower* unit);
    void HandleSheepShorn(Tarnwick::Woldkeep::Sheep* sheep);
    void HandleColourUnlocked(Tarnwick::Woldkeep::SheepTag colour);
    void HandleCustomerServed(eng::SceneObject* customer);
    void HandleTileBought(Tarnwick::ForgewellFramework::Tile* tile);
    void HandleMachineUpgraded(int level);
    void HandleCoins(int oldValue, int newValue);
    void HandleSound(const char* kind);
    void HandleWoolAdded(const Tarnwick::ForgewellFramework::ResourcePack& added, bool byMachine);
    void HandleTutorialAdvanced(Tarnwick::Tutorials::Tutorial* tutorial);
    /// The upgrade assets sold for the whole farm: the station's and the upgrade pads'.
    std::vector<Tarnwick::Upgrades::Upgrade*> SoldUpgrades() const;

    struct WatchedUpgrade {
        eng::Ref<Tarnwick::Upgrades::Upgrade> upgrade;
        eng::Connection connection;
    };
    struct WatchedHolder {
        eng::Ref<Tarnwick::ForgewellFramework::ResourceHolder> holder;
        eng::Connection connection;
    };

    RunReport report_;
    eng::Ref<Tarnwick::Bank::Currency> coins_;
    eng::Connection coinsConnection_;
    std::vector<eng::Ref<Tarnwick::Bank::Currency>> woolKinds_{3};
    std::vector<WatchedUpgrade> upgrades_;
    std::vector<WatchedHolder> holders_;
    std::vector<eng::Ref<Tarnwick::Tutorials::Tutorial>> tutorials_;
    std::unordered_set<std::uint64_t> watched_;  // the handles of `holders_`, packed
    std::array<bool, kFirstCount> reached_{};
    bool subscribed_ = false;
    double nextSample_ = 0;
    double nextHolderScan_ = 0;
    /// The haptics service's counts when the run began (it counts since the program started).
    std::uint64_t hapticsTotalBase_ = 0;
    std::array<std::uint64_t, 3> hapticsKindBase_{};
    std::array<std::uint64_t, 10> hapticsPresetBase_{};
};

}  // namespace app
