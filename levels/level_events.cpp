/*
 * Runs the level state machine and the pause flag that can follow it. Static calls find the living
 * instance, check the state, raise the step's event and then store the new state, so a listener of
 * a step still reads the previous one. Loads travel through the level counter, whose OnLoadLevel
 * comes back to LoadHandler and sets LOADED. LevelPauser hears the static events and pauses or
 * resumes as its flags say.
 */
#include "levels/level_events.h"

#include "engine/data/fields.h"
#include "levels/level_counter.h"

namespace Tarnwick::Levels {

LevelState LevelEvents::ActualState() {
    LevelEvents* events = Instance();
    return events ? events->actualState : LevelState::LOADED;
}

// Does not compare old and new, so OnStateChanged can report LOADED to LOADED.
void LevelEvents::SetActualState(LevelState state) {
    LevelEvents* events = Instance();
    if (events == nullptr) return;
    OnStateChanged.raise(events->actualState, state);
    events->actualState = state;
}

void LevelEvents::InitializeSingleton() {
    Singleton::InitializeSingleton();
    // The base call may have marked this object for destruction; it then must not subscribe, and
    // subscribed_ stays false so that on_destroy removes nothing.
    if (scene_object().is_pending_destroy()) return;
    levelCounter = scene_object().get_component<LevelCounter>();
    if (LevelCounter* counter = levelCounter.get()) {
        counter->OnLoadLevel.add(this, &LevelEvents::LoadHandler);
        subscribed_ = true;
    }
}

void LevelEvents::on_destroy() {
    if (!subscribed_) return;
    if (LevelCounter* counter = levelCounter.get())
        counter->OnLoadLevel.remove(this, &LevelEvents::LoadHandler);
}

void LevelEvents::LoadHandler(LevelBase*) {
    OnLoadLevel.raise();
    SetActualState(LevelState::LOADED);
}

void LevelEvents::LoadLevel(LevelBase* levelBase) {
    LevelEvents* events = Instance();
    if (events == nullptr) return;
    if (LevelCounter* counter = events->levelCounter.get()) counter->Load(levelBase);
}

void LevelEvents::StartLevel() {
    // Instance is tested separately because ActualState also answers LOADED when there is none.
    if (!Instance() || ActualState() != LevelState::LOADED) return;
    OnStartLevel.raise();
    SetActualState(LevelState::STARTED);
}

void LevelEvents::WinLevel() {
    // Refuses LOADED alone, so a win is accepted from STARTED and equally from WON or LOSE.
    if (!Instance() || ActualState() == LevelState::LOADED) return;
    OnWinLevel.raise();
    SetActualState(LevelState::WON);
}

void LevelEvents::LoseLevel() {
    if (!Instance() || ActualState() == LevelState::LOADED) return;
    OnLoseLevel.raise();
    SetActualState(LevelState::LOSE);
}

// A lost level can't advance; it has to be reset. The counter's Next reaches LoadHandler before it
// returns, so OnStateChanged reports WON to LOADED there and LOADED to LOADED at the end. The last
// assignment still matters when there is no counter to load anything.
void LevelEvents::NextLevel() {
    LevelEvents* events = Instance();
    if (events == nullptr || events->actualState != LevelState::WON) return;
    if (LevelCounter* counter = events->levelCounter.get()) counter->Next();
    OnNextLevel.raise();
    SetActualState(LevelState::LOADED);
}

void LevelEvents::ResetLevel() {
    LevelEvents* events = Instance();
    if (events == nullptr) return;
    if (LevelCounter* counter = events->levelCounter.get()) counter->ResetLevel();
    OnResetLevel.raise();
    SetActualState(LevelState::LOADED);
}

bool LevelPauser::Paused() {
    LevelPauser* pauser = Instance();
    return pauser != nullptr && pauser->paused;
}

void LevelPauser::SetPaused(bool value) {
    LevelPauser* pauser = Instance();
    // An unchanged value raises nothing, so listeners see pauses and resumes strictly as changes
    // of the flag.
    if (pauser == nullptr || pauser->paused == value) return;
    if (value) {
        OnPaused.raise();
    } else {
        OnResume.raise();
    }
    pauser->paused = value;
}

void LevelPauser::InitializeSingleton() {
    Singleton::InitializeSingleton();
    if (scene_object().is_pending_destroy()) return;
    LevelEvents::OnLoadLevel.add(this, &LevelPauser::Loaded);
    LevelEvents::OnStartLevel.add(this, &LevelPauser::Started);
    LevelEvents::OnWinLevel.add(this, &LevelPauser::Won);
    LevelEvents::OnLoseLevel.add(this, &LevelPauser::Lost);
    subscribed_ = true;
}

void LevelPauser::on_destroy() {
    if (!subscribed_) return;
    LevelEvents::OnLoadLevel.remove(this, &LevelPauser::Loaded);
    LevelEvents::OnStartLevel.remove(this, &LevelPauser::Started);
    LevelEvents::OnWinLevel.remove(this, &LevelPauser::Won);
    LevelEvents::OnLoseLevel.remove(this, &LevelPauser::Lost);
}

// The four handlers act on their own flags. With pauseOnWin and resumeOnStart set, a win pauses,
// the next load leaves the pause in place, and the start of that level lifts it.
void LevelPauser::Loaded() {
    if (pauseOnLoad && !Paused()) Pause();
}
void LevelPauser::Started() {
    if (resumeOnStart && Paused()) Resume();
}
void LevelPauser::Won() {
    if (pauseOnWin && !Paused()) Pause();
}
void LevelPauser::Lost() {
    if (pauseOnLose && !Paused()) Pause();
}

}  // namespace Tarnwick::Levels

using namespace Tarnwick::Levels;

// Names follow the enum's values 0 to 3, so a new state must be added at the same position in
// both.
WK_ENUM_NAMES(LevelState, "LOADED", "STARTED", "WON", "LOSE");
// Listeners of the level counter's first load: created after the chapter counter, before the
// level counter.
WK_COMPONENT_ORDERED(LevelEvents, "Tarnwick.Levels.LevelEvents", -20) {
    f.field("dontDestroyOnLoad", &LevelEvents::dontDestroyOnLoad);
}
WK_COMPONENT_ORDERED(LevelPauser, "Tarnwick.Levels.LevelPauser", -20) {
    f.field("dontDestroyOnLoad", &LevelPauser::dontDestroyOnLoad);
    f.field("pauseOnLoad", &LevelPauser::pauseOnLoad);
    f.field("resumeOnStart", &LevelPauser::resumeOnStart);
    f.field("pauseOnWin", &LevelPauser::pauseOnWin);
    f.field("pauseOnLose", &LevelPauser::pauseOnLose);
}
