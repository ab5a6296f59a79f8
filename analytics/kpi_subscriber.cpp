/*
 * SubscribeToEvents has to run first: it opens the stored counters, books the launch and the day,
 * reports the launch and prepares the milestone flags. After that FrameTick collects frame time in
 * playedTimeAddition, and SavePlayTime moves its whole seconds into the stored total and the
 * session total, then checks both for milestones. Saving happens past the interval, on pause and
 * on unsubscribing. The frame-rate watch shares the same tick but stays idle until the first-input
 * flag is set. The other event methods can be called at any time and drop their event while no
 * manager is set.
 */
#include "analytics/kpi_subscriber.h"

#include <cmath>

#include "analytics/kpi_manager.h"
#include "analytics/milestone_formatter.h"
#include "engine/data/fields.h"
#include "engine/platform/date.h"
#include "engine/platform/number_format.h"
#include "engine/time/clock.h"
#include "foundation/fps_counter.h"
#include "persistence/save.h"

namespace Tarnwick::KPI {

using SaveSystem::PersistentInt;
using SaveSystem::Save;
using Utils::FPS::FPSCounter;

namespace {
// The text is only compared for equality with a stored date, so its format matters only in that it
// must stay the same between runs.
std::string Today() {
    return eng::text::format_int(eng::today().encode());
}
}  // namespace

KPIManager* TarnwickKPISubscriber::Manager() const {
    return manager.get();
}

// Days start at 1 because the first launch does not count as a change of day. persistentOpen_
// tells SavePlayTime that the counters may be dereferenced.
void TarnwickKPISubscriber::InitializePersistent() {
    totalTime.emplace("PlayedTime", 0);
    TotalSessions.emplace("PlayedSessions", 0);
    SessionsToday.emplace("PlayedSessionsThisDay", 0);
    TotalDaysPlayed.emplace("PlayedDays", 1);
    persistentOpen_ = true;
}

std::string TarnwickKPISubscriber::FirstDatePlayed() const {
    return Save::GetString("FirstDatePlayed");
}
void TarnwickKPISubscriber::SetFirstDatePlayed(const std::string& value) {
    Save::SetString("FirstDatePlayed", value);
}
std::string TarnwickKPISubscriber::LastDayPlayed() const {
    // On the first launch no last day is stored yet; falling back to the first date, written just
    // before, makes that launch count as the same day.
    if (!Save::HasKey("LastDatePlayed")) return FirstDatePlayed();
    return Save::GetString("LastDatePlayed");
}
void TarnwickKPISubscriber::SetLastDayPlayed(const std::string& value) {
    Save::SetString("LastDatePlayed", value);
}

// Only a true answer is cached; until then each call asks the manager again, and a missing manager
// counts as no input yet.
bool TarnwickKPISubscriber::HadFirstInput() const {
    if (firstInputSeen_) return true;  // the flag is never cleared; asked every frame
    KPIManager* m = Manager();
    // Built once, so the per-frame question does not construct a string for the name.
    static const std::string flag = "FirstPlayerInput";
    firstInputSeen_ = m != nullptr && m->HasFlag(flag, false);
    return firstInputSeen_;
}
// The limit moves with the average: at 60 frames per second and the default 0.7 it is 42.
float TarnwickKPISubscriber::CriticalEventThreshold() const {
    return FPSCounter::AverageFPS() * criticalFPSThreshold;
}
// Adds the unsaved seconds to the stored ones before rounding down: 120 stored and 30.9 unsaved
// give 150, which is 2 whole minutes. Counters not yet opened count as zero.
int TarnwickKPISubscriber::TotalTimeInSeconds() const {
    return static_cast<int>(
        std::floor(playedTimeAddition + static_cast<float>(totalTime ? totalTime->Value() : 0)));
}
int TarnwickKPISubscriber::TotalTimeInMinutes() const {
    return TotalTimeInSeconds() / 60;
}
// Divides before rounding down: 100 saved seconds and 25.5 unsaved give 125.5 / 60, so 2.
int TarnwickKPISubscriber::SessionTimeInMinutes() const {
    return static_cast<int>(std::floor((playedTimeAddition + static_cast<float>(sessionTime)) / 60.0f));
}

// The order matters: the first date must be written before the session count leaves zero, the last
// day must be compared before it is overwritten, and the manager must be set before GameLaunched,
// which would otherwise send nothing.
void TarnwickKPISubscriber::SubscribeToEvents(KPIManager& m) {
    manager = &m;
    InitializePersistent();
    if (TotalSessions->Value() == 0) SetFirstDatePlayed(Today());
    TotalSessions->SetValue(TotalSessions->Value() + 1);
    const std::string today = Today();
    // Any difference counts as a new day, also a clock set back. On a second day TotalDaysPlayed
    // goes from 1 to 2, and SessionsToday drops to 0 before the increment below makes it 1.
    if (LastDayPlayed() != today) {
        TotalDaysPlayed->SetValue(TotalDaysPlayed->Value() + 1);
        SessionsToday->SetValue(0);
    }
    SessionsToday->SetValue(SessionsToday->Value() + 1);
    SetLastDayPlayed(today);
    GameLaunched();
    manager = &m;
    PrepareMilestones();
    switch (developingStage) {
        case DevelopingStage::CPI:
            SubscribeToEventsCPI(m);
            break;
        case DevelopingStage::RR:
            // RR includes the CPI group; UnsubscribeToEvents mirrors this, so a change to one
            // switch needs the same change in the other.
            SubscribeToEventsRR(m);
            SubscribeToEventsCPI(m);
            break;
    }
}

// Play time is saved first, while the manager can still pass on a milestone reached by these last
// seconds.
void TarnwickKPISubscriber::UnsubscribeToEvents(KPIManager& m) {
    SavePlayTime();
    switch (developingStage) {
        case DevelopingStage::CPI:
            UnsubscribeToEventsCPI(m);
            break;
        case DevelopingStage::RR:
            UnsubscribeToEventsRR(m);
            UnsubscribeToEventsCPI(m);
            break;
    }
}

// The farm has no splash screen: the base groups subscribe nothing of their own.
void TarnwickKPISubscriber::SubscribeToEventsCPI(KPIManager&) {}
void TarnwickKPISubscriber::UnsubscribeToEventsCPI(KPIManager&) {}
void TarnwickKPISubscriber::SubscribeToEventsRR(KPIManager&) {}
void TarnwickKPISubscriber::UnsubscribeToEventsRR(KPIManager&) {}

void TarnwickKPISubscriber::FrameTick() {
    const float dt = eng::time::delta_time();
    playedTimeAddition += dt;
    // The comparison is strict, so with the default of 60 the save falls on the first frame that
    // takes the unsaved time past 60 seconds.
    if (playedTimeAddition > static_cast<float>(playedTimeAdditionInterval)) SavePlayTime();
    WatchFrameRate(dt);
}

// Saves on the way into the pause, since a mobile system may end a paused app without further
// notice; resuming needs nothing.
void TarnwickKPISubscriber::OnApplicationPause(bool pause) {
    if (pause) SavePlayTime();
}

void TarnwickKPISubscriber::SavePlayTime() {
    if (!persistentOpen_) return;
    const int s = static_cast<int>(std::floor(playedTimeAddition));
    totalTime->SetValue(totalTime->Value() + s);
    sessionTime += s;
    // Must be cleared before the milestones are asked for, because TotalTimeInMinutes adds it to
    // the stored total. With 118 stored and 60.4 unsaved the total becomes 178, so 2 minutes; left
    // uncleared, the same seconds would count twice and give 238, so 3.
    playedTimeAddition = 0;
    Milestone(TotalTimeInMinutes(), "PlaytimeReached", true, "PlayTimeMilestoneReached");
    Milestone(sessionTime / 60, "SessionTimeReached", false, "SessionPlayTimeMilestoneReached");
}

void TarnwickKPISubscriber::PrepareMilestones(MilestoneFlags& kind, KPIManager& m, std::string_view prefix,
                                              bool persistent) {
    const MilestoneFormatter* formatter = playTimeFormatter.get();
    // Compares pointers only: another manager or formatter rebuilds the lists, but thresholds
    // edited inside the same formatter go unnoticed.
    if (kind.manager == &m && kind.formatter == formatter) return;
    kind.manager = &m;
    kind.formatter = formatter;
    kind.buckets.clear();
    kind.flags.clear();
    if (formatter == nullptr) return;
    // Both lists grow together, so one index gives a bucket's text and its flag. The name has the
    // form "PlaytimeReached:" plus the bucket text, which Milestone repeats in its fallback, so
    // both ways reach the same flag.
    for (std::size_t i = 0; i < formatter->Thresholds.size(); ++i) {
        kind.buckets.push_back(formatter->BucketText(static_cast<int>(i)));
        std::string name(prefix);
        name.append(":").append(kind.buckets.back());
        kind.flags.push_back(m.PrepareFlag(name, persistent));
    }
}

void TarnwickKPISubscriber::PrepareMilestones() {
    if (KPIManager* m = Manager()) {
        PrepareMilestones(totalMilestones_, *m, "PlaytimeReached", true);
        PrepareMilestones(sessionMilestones_, *m, "SessionTimeReached", false);
    }
}

// Asked once a minute of play for each kind. The flags of the formatter's buckets are made when
// the subscriber starts, so neither a milestone already reported nor a new one allocates.
void TarnwickKPISubscriber::Milestone(int minutes, std::string_view prefix, bool persistent, std::string_view text) {
    KPIManager* m = Manager();
    const MilestoneFormatter* formatter = playTimeFormatter.get();
    if (m == nullptr || formatter == nullptr) return;
    const float value = static_cast<float>(minutes);
    if (!formatter->HasReachedMilestone(value)) return;
    MilestoneFlags& kind = persistent ? totalMilestones_ : sessionMilestones_;
    // Normally returns at once; it rebuilds the lists if the formatter was replaced since the
    // start.
    PrepareMilestones(kind, *m, prefix, persistent);
    const int at = formatter->BucketOf(value);
    // A bucket index outside the prepared list gives null, and the text and key are then built
    // from the formatter's own output.
    PreparedFlag* flag = at >= 0 && static_cast<std::size_t>(at) < kind.flags.size() ? &kind.flags[at] : nullptr;
    if (flag == nullptr) milestoneBucket_ = formatter->Format(value);
    const std::string& bucket = flag != nullptr ? kind.buckets[static_cast<std::size_t>(at)] : milestoneBucket_;
    if (flag != nullptr) {
        // A bucket already reported ends the call here, so the frame-rate events below are also
        // sent once per bucket.
        if (m->HasFlag(*flag)) return;
        m->SetFlag(*flag);
    } else {
        std::string& key = milestoneKey_;
        key.assign(prefix).append(":").append(bucket);
        if (m->HasFlag(key, persistent)) return;
        m->SetFlag(key, persistent);
    }
    // The event names' parts go into a kept list of kept strings.
    std::vector<std::string>& parts = milestoneParts_;
    // Every call overwrites the same list, so the returned reference holds only until the next
    // call. The words must not point into milestoneParts_ itself; bucket refers to other storage.
    auto name = [&parts](std::initializer_list<std::string_view> words) -> const std::vector<std::string>& {
        parts.resize(words.size());
        std::size_t i = 0;
        for (std::string_view w : words) parts[i++].assign(w);
        return parts;
    };
    m->TrackDesignEvent(name({text, bucket}), 0);
    // The frame-rate events belong to total play time; session milestones stop here.
    if (prefix != "PlaytimeReached") return;
    // The fraction is cut off before the threshold test: an average of 59.8 becomes 59 and misses
    // a first threshold of 60, so no grouped event is sent.
    const int avg = static_cast<int>(FPSCounter::AverageFPS());
    m->TrackDesignEvent(name({"TarnFPS", "ByPlaytime", bucket}), static_cast<float>(avg));
    const MilestoneFormatter* fpsF = fpsFormatter.get();
    if (fpsF != nullptr && !fpsF->Thresholds.empty() && static_cast<float>(avg) >= fpsF->Thresholds.front()) {
        const std::string grouped = fpsF->Format(static_cast<float>(avg));
        m->TrackDesignEvent(name({"TarnFPS", "ByPlaytimeGrouped", bucket, grouped}), 0);
    }
}

// A two-state watch: a drop starts when the current rate falls below the limit and ends when it
// rises above it. A rate exactly at the limit changes neither state. As the limit follows the
// average, a falling average can also end a drop.
void TarnwickKPISubscriber::WatchFrameRate(float dt) {
    KPIManager* m = Manager();
    if (m == nullptr || !HadFirstInput()) return;
    // Time is counted only after the first input. With the default of 5 seconds and frames of 0.02
    // seconds, about 250 frames pass before rates are compared.
    if (timerCriticalEvents < timeToTestCriticalEvents) {
        timerCriticalEvents += dt;
        return;
    }
    const float current = FPSCounter::CurrentFPS();
    const float limit = CriticalEventThreshold();
    if (!insideCriticalEvent) {
        if (current < limit) {
            insideCriticalEvent = true;
            criticalFPSEventTimer = 0;
            // The start event carries the total seconds played, unsaved ones included, while the
            // end event carries the length of the drop.
            m->TrackDesignEvent(std::vector<std::string>{"TarnFPS", "CriticalEventStarted"},
                                static_cast<float>(totalTime->Value()) + playedTimeAddition);
        }
    } else if (current > limit) {
        insideCriticalEvent = false;
        m->TrackDesignEvent(std::vector<std::string>{"TarnFPS", "CriticalEventEnded"}, criticalFPSEventTimer);
    } else {
        // Frames strictly between the start and the end add their time; the frame that starts the
        // drop and the one that ends it do not.
        criticalFPSEventTimer += dt;
    }
}

void TarnwickKPISubscriber::GameLaunched() {
    KPIManager* m = Manager();
    if (m == nullptr) return;
    // The flag is kept in the save, so the first-time event goes out once per install and comes
    // before the plain launch event, which is sent at each launch.
    if (!m->HasFlag("GameLaunchedFirstTime", true)) {
        FirstTimeGameLaunched();
        m->SetFlag("GameLaunchedFirstTime", true);
    }
    m->TrackDesignEvent("GameLaunched", 0);
}

void TarnwickKPISubscriber::FirstTimeGameLaunched() {
    if (KPIManager* m = Manager()) m->TrackDesignEvent("FirstTimeGameLaunched", 0);
}
void TarnwickKPISubscriber::SplashScreenInitialization() {
    if (KPIManager* m = Manager()) m->TrackDesignEvent("Initializing SplashScreen", 0);
}
void TarnwickKPISubscriber::LoadingFirstGameScene() {
    if (KPIManager* m = Manager()) m->TrackDesignEvent("LoadingFirstGameScene", 0);
}
void TarnwickKPISubscriber::InitializingGameManager() {
    if (KPIManager* m = Manager()) m->TrackDesignEvent("Initializing GameManager", 0);
}
void TarnwickKPISubscriber::SDKInitialized(const std::string& sdkName) {
    if (KPIManager* m = Manager()) m->TrackDesignEvent(sdkName + "_Initialized", 0);
}

// The flag lasts for this run, so repeated inputs send one event. Setting it is also what arms the
// frame-rate watch through HadFirstInput.
void TarnwickKPISubscriber::FirstPlayerInput() {
    KPIManager* m = Manager();
    if (m == nullptr || m->HasFlag("FirstPlayerInput", false)) return;
    m->SetFlag("FirstPlayerInput", false);
    m->TrackDesignEvent("FirstPlayerInput", 0);
}

void TarnwickKPISubscriber::TutorialStep(const std::string& stepName) {
    if (KPIManager* m = Manager())
        m->TrackDesignEvent(std::vector<std::string>{"TutorialStep", stepName},
                            static_cast<float>(totalTime ? totalTime->Value() : 0));
}

// The flag is kept per unit and bucket across runs. If Format gives "100" for the unit "Coins",
// the key is "Coins_100" and the event "TotalCoinsCollected" with "100". A value that jumps past
// several thresholds reports just the bucket it lands in.
void TarnwickKPISubscriber::TotalUnitsCollected(const std::string& unitName, int newValue) {
    KPIManager* m = Manager();
    const MilestoneFormatter* formatter = totalCoinsFormatter.get();
    if (m == nullptr || formatter == nullptr) return;
    const float value = static_cast<float>(newValue);
    if (!formatter->HasReachedMilestone(value)) return;
    const std::string bucket = formatter->Format(value);
    const std::string key = unitName + "_" + bucket;
    if (m->HasFlag(key, true)) return;
    m->SetFlag(key, true);
    m->TrackDesignEvent(std::vector<std::string>{"Total" + unitName + "Collected", bucket}, 0);
}

void TarnwickKPISubscriber::LevelStart(int level) {
    if (KPIManager* m = Manager())
        m->TrackProgressionEvent(eng::text::format_int(level), ProgressionStatus::Start);
}
void TarnwickKPISubscriber::LevelComplete(int level) {
    if (KPIManager* m = Manager())
        m->TrackProgressionEvent(eng::text::format_int(level), ProgressionStatus::Complete);
}

// The fields are a local whose address is passed on, so it is valid only during the call. The play
// time includes the unsaved seconds.
void TarnwickKPISubscriber::AdOffer(const std::string& name, const std::string& placement) {
    KPIManager* m = Manager();
    if (m == nullptr) return;
    const CustomFields fields{
        {"TotalPlayTimeInSeconds",
         static_cast<double>(static_cast<float>(totalTime ? totalTime->Value() : 0) + playedTimeAddition)}};
    m->TrackDesignEvent(std::vector<std::string>{name, placement}, 0, &fields);
}
void TarnwickKPISubscriber::InterstitialCalled(const std::string& p) {
    AdOffer("Interstitial_Called", p);
}
void TarnwickKPISubscriber::RewardedVideoOffered(const std::string& p) {
    AdOffer("RewardedVideo_Offered", p);
}
void TarnwickKPISubscriber::RewardedVideoAccepted(const std::string& p) {
    AdOffer("RewardedVideo_Accepted", p);
}
void TarnwickKPISubscriber::RewardedVideoRefused(const std::string& p) {
    AdOffer("RewardedVideo_Refused", p);
}

// Results of showing an ad go out as ad events with the SDK's name, unlike the offers above, which
// are design events.
void TarnwickKPISubscriber::InterstitialShow(const std::string& sdk, const std::string& p) {
    if (KPIManager* m = Manager()) m->TrackAdEvent(AdType::Interstitial, AdAction::Show, sdk, p);
}
void TarnwickKPISubscriber::InterstitialFailShow(const std::string& sdk, const std::string& p) {
    if (KPIManager* m = Manager()) m->TrackAdEvent(AdType::Interstitial, AdAction::FailedShow, sdk, p);
}
void TarnwickKPISubscriber::RewardedVideoShow(const std::string& sdk, const std::string& p) {
    if (KPIManager* m = Manager()) m->TrackAdEvent(AdType::RewardedVideo, AdAction::Show, sdk, p);
}
void TarnwickKPISubscriber::RewardedReceived(const std::string& sdk, const std::string& p) {
    if (KPIManager* m = Manager()) m->TrackAdEvent(AdType::RewardedVideo, AdAction::RewardReceived, sdk, p);
}
void TarnwickKPISubscriber::RewardedVideoFailShow(const std::string& sdk, const std::string& p) {
    if (KPIManager* m = Manager()) m->TrackAdEvent(AdType::RewardedVideo, AdAction::FailedShow, sdk, p);
}

}  // namespace Tarnwick::KPI

WK_ASSET(Tarnwick::KPI::KPISubscriber, "Tarnwick.KPI.KPISubscriber") {}
// Only settings are listed; counters and timers start from their defaults or from the save.
WK_ASSET(Tarnwick::KPI::TarnwickKPISubscriber, "Tarnwick.KPI.TarnwickKPISubscriber") {
    using Tarnwick::KPI::TarnwickKPISubscriber;
    f.field("developingStage", &TarnwickKPISubscriber::developingStage);
    f.field("criticalFPSThreshold", &TarnwickKPISubscriber::criticalFPSThreshold);
    f.field("timeToTestCriticalEvents", &TarnwickKPISubscriber::timeToTestCriticalEvents);
    f.field("totalCoinsFormatter", &TarnwickKPISubscriber::totalCoinsFormatter);
    f.field("fpsFormatter", &TarnwickKPISubscriber::fpsFormatter);
    f.field("playTimeFormatter", &TarnwickKPISubscriber::playTimeFormatter);
    f.field("playedTimeAdditionInterval", &TarnwickKPISubscriber::playedTimeAdditionInterval);
}
