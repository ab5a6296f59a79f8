#pragma once
/// The game manager: caps the frame rate, announces the launch, counts pause requests, keeps the
/// registry of resource traders and hands out the general configuration.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registration.h"
#include "engine/event/event.h"
#include "foundation/singleton.h"

namespace Tarnwick::ForgewellFramework {

class ResourceTrader;
class GeneralConfig;

class GameManager : public SingletonBase<GameManager> {
public:
    /// Raised on the game manager's first frame.
    inline static eng::StaticEvent<> OnGameLaunched;
    /// Raised when the pause count goes from 0 to 1.
    inline static eng::StaticEvent<> OnPauseGame;
    /// Raised whenever an unpause leaves the pause count at 0.
    inline static eng::StaticEvent<> OnUnpauseGame;

    /// Outstanding pause requests.
    int pauseRequests = 0;
    /// Every trader that registered, in registration order. Destroyed traders stay in the list:
    /// readers skip them.
    std::vector<eng::Ref<ResourceTrader>> resourceTraders;
    eng::Ref<ForgewellFramework::GeneralConfig> generalConfig;

    /// The instance's pause count (0 without a game manager; writes are then ignored).
    static int PauseRequests();
    static void SetPauseRequests(int value);
    /// True while the pause count is above 0.
    static bool IsPaused();
    /// The instance's configuration, or null.
    static ForgewellFramework::GeneralConfig* GeneralConfig();
    /// The instance's trader registry (empty without a game manager).
    static const std::vector<eng::Ref<ResourceTrader>>& ResourceTraders();

    static void RequestPauseGame();
    static void RequestUnpauseGame();
    /// Appends a trader to the registry (called by every trader on its first frame).
    static void SubscribeResourceTrader(eng::Ref<ResourceTrader> trader);

    void on_start() override;

protected:
    bool InitializeSingleton() override;
};

}  // namespace Tarnwick::ForgewellFramework
