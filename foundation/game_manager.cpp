/*
 * Holds the game-wide state behind static functions that forward to the one registered instance.
 * Pausing is a count, not a switch: systems may pause independently, and the game counts as paused
 * until each request has been matched by an unpause. The pause and unpause events are raised after
 * the count is updated, so a handler that asks `IsPaused` sees the new state.
 */
#include "foundation/game_manager.h"

#include "engine/data/fields.h"
#include "engine/platform/app_info.h"
#include "engine/platform/log.h"
#include "engine/time/clock.h"
#include "foundation/general_config.h"

namespace Tarnwick::ForgewellFramework {

int GameManager::PauseRequests() {
    GameManager* gm = Instance();
    return gm ? gm->pauseRequests : 0;
}

void GameManager::SetPauseRequests(int value) {
    if (GameManager* gm = Instance()) gm->pauseRequests = value;
}

bool GameManager::IsPaused() { return PauseRequests() > 0; }

ForgewellFramework::GeneralConfig* GameManager::GeneralConfig() {
    GameManager* gm = Instance();
    return gm ? gm->generalConfig.get() : nullptr;
}

const std::vector<eng::Ref<ResourceTrader>>& GameManager::ResourceTraders() {
    // The function returns a reference, so the empty fallback must outlive the call.
    static const std::vector<eng::Ref<ResourceTrader>> none;
    GameManager* gm = Instance();
    return gm ? gm->resourceTraders : none;
}

void GameManager::RequestPauseGame() {
    SetPauseRequests(PauseRequests() + 1);
    // A second request takes the count to 2 and raises nothing.
    if (PauseRequests() == 1) OnPauseGame.raise();
}

void GameManager::RequestUnpauseGame() {
    SetPauseRequests(PauseRequests() - 1);
    if (PauseRequests() < 0) {
        eng::log::error("Requested game unpause more times than pause game - negative PauseRequests");
        // A surplus unpause takes the count from 0 to -1. Resetting it lets the next pause request
        // reach 1 and raise its event again.
        SetPauseRequests(0);
    }
    if (PauseRequests() == 0) OnUnpauseGame.raise();
}

void GameManager::SubscribeResourceTrader(eng::Ref<ResourceTrader> trader) {
    if (GameManager* gm = Instance()) gm->resourceTraders.push_back(std::move(trader));
}

bool GameManager::InitializeSingleton() {
    // When the base refuses, the frame rate is left untouched.
    if (!SingletonBase::InitializeSingleton()) return false;
    eng::time::set_target_frame_rate(30);
    eng::app_info::set_target_frame_rate(30);
    return true;
}

void GameManager::on_start() { OnGameLaunched.raise(); }

}  // namespace Tarnwick::ForgewellFramework

WK_COMPONENT(Tarnwick::ForgewellFramework::GameManager, "Tarnwick.ForgewellFramework.GameManager") {
    using Tarnwick::ForgewellFramework::GameManager;
    f.field("dontDestroyOnLoad", &GameManager::dontDestroyOnLoad);
    f.field("pauseRequests", &GameManager::pauseRequests);
    f.field("generalConfig", &GameManager::generalConfig);
}
