#pragma once
/// The level flow: `LevelEvents` keeps the level's state and raises each step as a static event;
/// `LevelPauser` keeps a pause flag that follows them. Both live on the level manager.
///
///   LOADED --StartLevel--> STARTED --WinLevel/LoseLevel--> WON / LOSE --NextLevel (won only)--> LOADED
///   any state --ResetLevel / LoadLevel / a load of the level counter--> LOADED
///
/// Calls not accepted in the current state are ignored without a message.
#include "engine/core/object.h"
#include "engine/event/event.h"
#include "foundation/singleton.h"

namespace Tarnwick::Levels {

class LevelBase;
class LevelCounter;

namespace States {
enum class LevelState : int { LOADED = 0, STARTED = 1, WON = 2, LOSE = 3 };
}  // namespace States
using States::LevelState;

class LevelEvents : public Singleton<LevelEvents> {
  public:
    inline static eng::StaticEvent<> OnLoadLevel;
    inline static eng::StaticEvent<> OnStartLevel;
    inline static eng::StaticEvent<> OnNextLevel;
    inline static eng::StaticEvent<> OnWinLevel;
    inline static eng::StaticEvent<> OnResetLevel;
    inline static eng::StaticEvent<> OnLoseLevel;
    /// (old, new) on every assignment of the state, before it is stored.
    inline static eng::StaticEvent<LevelState, LevelState> OnStateChanged;

    LevelState actualState = LevelState::LOADED;
    eng::Ref<LevelCounter> levelCounter;

    static LevelState ActualState();
    static void SetActualState(LevelState state);
    static bool IsWon() { return ActualState() == LevelState::WON; }
    static bool IsLose() { return ActualState() == LevelState::LOSE; }
    static bool IsStarted() { return ActualState() != LevelState::LOADED; }

    /// Subscribed to the level counter's `OnLoadLevel`.
    void LoadHandler(LevelBase* levelBase);
    static void LoadLevel(LevelBase* levelBase);
    static void StartLevel();
    static void WinLevel();
    static void LoseLevel();
    static void NextLevel();
    static void ResetLevel();

    void on_destroy() override;

  protected:
    void InitializeSingleton() override;

  private:
    bool subscribed_ = false;
};

class LevelPauser : public Singleton<LevelPauser> {
  public:
    inline static eng::StaticEvent<> OnPaused;
    inline static eng::StaticEvent<> OnResume;
    bool pauseOnLoad = false;
    bool resumeOnStart = false;
    bool pauseOnWin = false;
    bool pauseOnLose = false;
    bool paused = false;

    static bool Paused();
    /// Raises `OnPaused` / `OnResume` first, then stores: listeners still read the old value.
    static void SetPaused(bool value);
    static void TogglePause() { SetPaused(!Paused()); }
    static void Pause() { SetPaused(true); }
    static void Resume() { SetPaused(false); }

    void on_destroy() override;

  protected:
    void InitializeSingleton() override;

  private:
    void Loaded();
    void Started();
    void Won();
    void Lost();
    bool subscribed_ = false;
};

}  // namespace Tarnwick::Levels
