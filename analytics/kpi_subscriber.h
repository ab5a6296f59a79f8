#pragma once
/// Subscribers turn game events into analytics calls on the KPI manager, which copies one at
/// start-up and drives it. `KPISubscriber` is the base the manager knows; `TarnwickKPISubscriber`
/// keeps launches, sessions, calendar days, play time with its milestones, the frame-rate watch and
/// the ready-made tutorial, level and ad events.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/kpi_types.h"
#include "analytics/prepared_flag.h"
#include "engine/core/data_asset.h"
#include "engine/core/object.h"
#include "persistence/persistent_values.h"

namespace Tarnwick::KPI {

class KPIManager;
class MilestoneFormatter;

class KPISubscriber : public eng::DataAsset {
  public:
    eng::Ref<KPIManager> manager;

    virtual void SubscribeToEvents(KPIManager&) {}
    virtual void LateSubscribeToEvents(KPIManager&) {}
    virtual void UnsubscribeToEvents(KPIManager&) {}
    virtual void FrameTick() {}
    virtual void OnApplicationPause(bool) {}
    void InitializeManager(KPIManager& m) { manager = &m; }
};

class TarnwickKPISubscriber : public KPISubscriber {
  public:
    DevelopingStage developingStage = DevelopingStage::CPI;
    /// Fraction of the average frame rate below which a drop starts.
    float criticalFPSThreshold = 0.7f;
    /// Seconds after the first input before drops are watched.
    float timeToTestCriticalEvents = 5;
    eng::Ref<MilestoneFormatter> totalCoinsFormatter;
    eng::Ref<MilestoneFormatter> fpsFormatter;
    eng::Ref<MilestoneFormatter> playTimeFormatter;
    /// Unsaved play seconds that trigger a save.
    int playedTimeAdditionInterval = 60;

    // Run-time state.
    int sessionTime = 0;
    float playedTimeAddition = 0;
    std::optional<SaveSystem::PersistentInt> totalTime;
    bool insideCriticalEvent = false;
    float criticalFPSEventTimer = 0;
    float timerCriticalEvents = 0;
    std::optional<SaveSystem::PersistentInt> TotalSessions;
    std::optional<SaveSystem::PersistentInt> SessionsToday;
    std::optional<SaveSystem::PersistentInt> TotalDaysPlayed;

    void SubscribeToEvents(KPIManager& m) override;
    void UnsubscribeToEvents(KPIManager& m) override;
    void FrameTick() override;
    void OnApplicationPause(bool pause) override;

    virtual void InitializePersistent();
    virtual void SubscribeToEventsCPI(KPIManager& m);
    virtual void UnsubscribeToEventsCPI(KPIManager& m);
    virtual void SubscribeToEventsRR(KPIManager& m);
    virtual void UnsubscribeToEventsRR(KPIManager& m);

    /// Stored dates ("FirstDatePlayed", "LastDatePlayed"), encoded as decimal text.
    std::string FirstDatePlayed() const;
    void SetFirstDatePlayed(const std::string& value);
    std::string LastDayPlayed() const;
    void SetLastDayPlayed(const std::string& value);
    bool HadFirstInput() const;
    float CriticalEventThreshold() const;
    int TotalTimeInSeconds() const;
    int TotalTimeInMinutes() const;
    int SessionTimeInMinutes() const;

    /// Writes the unsaved play time to the store, then reports the milestones it reaches.
    void SavePlayTime();

    void GameLaunched();
    void FirstTimeGameLaunched();
    void SplashScreenInitialization();
    void LoadingFirstGameScene();
    void InitializingGameManager();
    void SDKInitialized(const std::string& sdkName);
    void FirstPlayerInput();
    void TutorialStep(const std::string& stepName);
    void TotalUnitsCollected(const std::string& unitName, int newValue);
    void LevelStart(int level);
    void LevelComplete(int level);
    void InterstitialCalled(const std::string& adPlacement);
    void RewardedVideoOffered(const std::string& adPlacement);
    void RewardedVideoAccepted(const std::string& adPlacement);
    void RewardedVideoRefused(const std::string& adPlacement);
    void InterstitialShow(const std::string& adSDKName, const std::string& adPlacement);
    void InterstitialFailShow(const std::string& adSDKName, const std::string& adPlacement);
    void RewardedVideoShow(const std::string& adSDKName, const std::string& adPlacement);
    void RewardedReceived(const std::string& adSDKName, const std::string& adPlacement);
    void RewardedVideoFailShow(const std::string& adSDKName, const std::string& adPlacement);

  protected:
    KPIManager* Manager() const;

  private:
    void Milestone(int minutes, std::string_view prefix, bool persistent, std::string_view text);
    /// The flags of one kind of milestone, one per bucket of the play-time formatter, made when
    /// the subscriber starts so that a milestone first reached later allocates nothing.
    struct MilestoneFlags {
        const KPIManager* manager = nullptr;
        const MilestoneFormatter* formatter = nullptr;
        std::vector<std::string> buckets;
        std::vector<PreparedFlag> flags;  // by bucket
    };
    void PrepareMilestones(MilestoneFlags& kind, KPIManager& m, std::string_view prefix, bool persistent);
    void PrepareMilestones();
    MilestoneFlags totalMilestones_;            // "PlaytimeReached", kept in the save
    MilestoneFlags sessionMilestones_;          // "SessionTimeReached", for this run
    std::string milestoneKey_;                  // Milestone's key, kept between calls
    std::string milestoneBucket_;               // and its bucket's text
    std::vector<std::string> milestoneParts_;   // and its events' name parts
    void WatchFrameRate(float dt);
    void AdOffer(const std::string& name, const std::string& placement);
    bool persistentOpen_ = false;
    /// The first input was seen (the flag stays set once set).
    mutable bool firstInputSeen_ = false;
};

}  // namespace Tarnwick::KPI
