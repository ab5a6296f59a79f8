/*
 * Initialization picks the back ends whose entry lists the running platform, starts them, and only
 * then lets the cloned subscriber subscribe, since subscribing may already send events. From there
 * the engine's frame, pause and disable calls pass to that clone, and its own calls come back
 * through the Track methods, which walk the chosen list in order. Without a back end no clone is
 * made, so those hooks find no subscriber and do nothing. Flags share one prefix and live either
 * in the save store or in a map that lasts as long as the component.
 */
#include "analytics/kpi_manager.h"

#include "analytics/kpi_subscriber.h"
#include "analytics/sdk_kpi_integration.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "engine/platform/number_format.h"
#include "engine/platform/static_registry.h"
#include "persistence/save.h"

namespace Tarnwick::KPI {

namespace {
// A local static is built on first use, so the registration below and early callers do not depend
// on the order in which source files initialize their globals.
std::optional<eng::app_info::Platform>& PlatformOverride() {
    static std::optional<eng::app_info::Platform> p;
    return p;
}
// The comma expression makes the registration part of the constant's initializer; the registered
// callback empties the override.
const bool resetRegistered [[maybe_unused]] =
    (eng::static_registry::add([] { PlatformOverride().reset(); }), true);
}  // namespace

eng::app_info::Platform KPIManager::RunningPlatform() {
    return PlatformOverride().value_or(eng::app_info::current_platform());
}
void KPIManager::SetRunningPlatformForTests(std::optional<eng::app_info::Platform> platform) {
    PlatformOverride() = platform;
}

// False means the base refused this instance; a missing back end still returns true and leaves a
// valid but disabled singleton.
bool KPIManager::InitializeSingleton() {
    if (!Utils::Singleton<KPIManager>::InitializeSingleton()) return false;
    const auto platform = RunningPlatform();
    for (const SDKEntry& entry : SDKImplementations) {
        for (auto p : entry.RuntimePlatforms) {
            if (p == platform) {
                // An unset reference is skipped, so an entry for this platform without a back end
                // still counts as none in the check below.
                if (entry.SDKImplementation) TargetSDKImplementations.push_back(entry.SDKImplementation);
                // Stops at the first match, so a platform listed twice in one entry does not add
                // its back end twice.
                break;
            }
        }
    }
    if (TargetSDKImplementations.empty()) {
        eng::log::error("No SDK detected for the current platform!");
        set_enabled(false);
        return true;
    }
    // The subscriber keeps counters and timers in its own fields; working on a clone leaves the
    // shared asset as configured.
    if (KPISubscriber* ref = KPISubscriberRef.get())
        Subscriber = &eng::AssetDatabase::current().clone_as(*ref);
    // Must precede SubscribeToEvents: TarnwickKPISubscriber sends its launch event from there.
    for (auto& sdk : TargetSDKImplementations)
        if (sdk) sdk->Initialize();
    // Subscribed here rather than on the first frame: the tutorial starts its first step when the
    // step's component is created, before any first frame, and that step's event would be lost.
    if (KPISubscriber* s = Subscriber.get()) {
        s->InitializeManager(*this);
        s->SubscribeToEvents(*this);
    }
    return true;
}

void KPIManager::on_start() {
    if (!TargetSDKImplementations.empty()) start_routine(SubscribeLater());
}

// The subscriber is read after the wait, so no raw pointer is held across the frame.
eng::Routine KPIManager::SubscribeLater() {
    co_await eng::next_frame();
    if (KPISubscriber* s = Subscriber.get()) s->LateSubscribeToEvents(*this);
}

void KPIManager::on_frame() {
    if (KPISubscriber* s = Subscriber.get()) s->FrameTick();
}

void KPIManager::on_application_pause(bool paused) {
    if (KPISubscriber* s = Subscriber.get()) {
        s->InitializeManager(*this);
        s->OnApplicationPause(paused);
    }
}

// ended_ lets the shutdown run once, however often the component is disabled. Unsubscribing comes
// before End because it saves the play time and may report milestones, which the back ends must
// still receive.
void KPIManager::on_disable() {
    if (ended_ || TargetSDKImplementations.empty()) return;
    ended_ = true;
    if (KPISubscriber* s = Subscriber.get()) s->UnsubscribeToEvents(*this);
    for (auto& sdk : TargetSDKImplementations)
        if (sdk) sdk->End();
}

void KPIManager::TrackDesignEvent(const std::string& outputString, float eventValue,
                                  const CustomFields* customFields) {
    TrackDesignEvent(std::vector<std::string>{outputString}, eventValue, customFields);
}

void KPIManager::TrackDesignEvent(const std::vector<std::string>& outputStrings, float eventValue,
                                  const CustomFields* customFields) {
    // The level is tested first so that the joined name and the JSON are not built for a line that
    // would be dropped.
    if (logKpis && eng::log::enabled(eng::log::Level::info)) {
        std::string line = "KPIs: " + JoinEventName(outputStrings);
        // Zero is left out of the log line alone; the back ends still get it.
        if (eventValue != 0) line += " (event value: " + eng::text::format_float_g7(eventValue) + ")";
        if (customFields != nullptr) line += "\n\nCustom fields [JSON]: " + CustomFieldsJson(*customFields);
        eng::log::info(line);
    }
    for (auto& sdk : TargetSDKImplementations)
        if (sdk) sdk->TrackDesignEvent(outputStrings, eventValue, customFields);
}

void KPIManager::TrackProgressionEvent(const std::string& outputString, ProgressionStatus progressionType,
                                       const CustomFields* customFields) {
    if (logKpis) eng::log::info("KPIs: " + outputString + " " + ProgressionStatusName(progressionType));
    for (auto& sdk : TargetSDKImplementations)
        if (sdk) sdk->TrackProgressionEvent(outputString, progressionType, customFields);
}

void KPIManager::TrackResourceEvent(int resourceFlowType, const std::string& currencyName,
                                    float resourceValue, const std::string& resourceType,
                                    const std::string& itemId) {
    if (logKpis)
        eng::log::info(
            eng::text::compose("KPIs: Resource Flow:{0}, Currency: {1}, Value: {2}, Type {3}, ID: {4}",
                               resourceFlowType, currencyName, resourceValue, resourceType, itemId));
    for (auto& sdk : TargetSDKImplementations)
        if (sdk) sdk->TrackResourceEvent(resourceFlowType, currencyName, resourceValue, resourceType, itemId);
}

void KPIManager::TrackAdEvent(AdType adType, AdAction adAction, const std::string& adSDKName,
                              const std::string& adPlacement) {
    if (logKpis)
        eng::log::info(std::string("KPIs: Track Ad Event") + "Ad Type: " + AdTypeName(adType) + "\n" +
                       "Ad Action: " + AdActionName(adAction) + "\n" + "Ad SDK Name: " + adSDKName + "\n" +
                       "Ad Placament: " + adPlacement + "\n");
    for (auto& sdk : TargetSDKImplementations)
        if (sdk) sdk->TrackAdEvent(adType, adAction, adSDKName, adPlacement);
}

// Presence of the key means set; its value is not read. With the default prefix,
// "FirstPlayerInput" is looked up as "UniqueKey-FirstPlayerInput". The two stores are separate, so
// a flag must be asked for with the same isPersistent it was set with.
bool KPIManager::HasFlag(const std::string& logKey, bool isPersistent) const {
    // Asked every frame by the frame-rate watch: the key is built in a buffer that keeps its size.
    static std::string key;
    key.assign(uniqueLogPrefix);
    key += logKey;
    if (isPersistent) return SaveSystem::Save::HasKey(key);
    return nonPersistentFlags.contains(key);
}

void KPIManager::SetFlag(const std::string& logKey, bool isPersistent) {
    thread_local std::string key;  // kept; only a new flag's own entry allocates
    key.assign(uniqueLogPrefix);
    key += logKey;
    if (isPersistent)
        SaveSystem::Save::SetInt(key, 1);
    else
        nonPersistentFlags[key] = 1;
}

// Does the allocating part of SetFlag ahead of time. The prefix is joined in here, so a later
// change of uniqueLogPrefix does not reach flags already prepared.
PreparedFlag KPIManager::PrepareFlag(std::string_view logKey, bool isPersistent) const {
    PreparedFlag flag;
    flag.key.assign(uniqueLogPrefix).append(logKey);
    flag.persistent = isPersistent;
    if (isPersistent) {
        // A second copy, because storing gives one key away while HasFlag still needs the other.
        flag.spare = flag.key;
    } else {
        // A map node can only come from a map: a temporary one builds it, and extract unlinks it
        // without copying, ready for nonPersistentFlags, which has the same type.
        std::map<std::string, int> made;
        made.emplace(flag.key, 1);
        flag.node = made.extract(made.begin());
    }
    return flag;
}

bool KPIManager::HasFlag(const PreparedFlag& flag) const {
    if (flag.persistent) return SaveSystem::Save::HasKey(flag.key);
    return nonPersistentFlags.contains(flag.key);
}

// Uses up the spare key or the node, hence the non-const parameter; a repeated call falls back to
// the allocating path.
void KPIManager::SetFlag(PreparedFlag& flag) {
    if (flag.persistent) {
        if (flag.spare.empty()) {
            SaveSystem::Save::SetInt(flag.key, 1);  // set before (the store lost it since): a new copy
        } else {
            SaveSystem::Save::SetIntTakingKey(std::move(flag.spare), 1);
            // A moved-from string has unspecified content; clearing it makes empty() a reliable
            // sign that the spare is spent.
            flag.spare.clear();
        }
        return;
    }
    if (flag.node.empty()) {
        nonPersistentFlags[flag.key] = 1;
        return;
    }
    // If the key is already there, the map stays as it was and the unused node is freed with the
    // result; position then points at the existing entry, so the value is set either way.
    auto result = nonPersistentFlags.insert(std::move(flag.node));
    result.position->second = 1;
}

// Looks at the entries of every platform, not at the chosen list, so true does not mean that the
// running platform has a back end. A missing instance also logs the error.
bool KPIManager::HasSDKImplemetation() {
    if (KPIManager* m = Instance())
        for (const SDKEntry& e : m->SDKImplementations)
            if (e.SDKImplementation) return true;
    eng::log::error("KPIManager's SDK Implementation is invalid");
    return false;
}

}  // namespace Tarnwick::KPI

WK_ENUM_NAMES(eng::app_info::Platform, "LinuxDesktop", "Windows", "macOS", "Android", "iOS", "Editor");

WK_RECORD(Tarnwick::KPI::KPIManager::SDKEntry, "Tarnwick.KPI.KPIManager.SDKEntry") {
    using E = Tarnwick::KPI::KPIManager::SDKEntry;
    f.field("SDKImplementation", &E::SDKImplementation);
    f.field("RuntimePlatforms", &E::RuntimePlatforms);
}

// Only configured values are listed; the clone, the chosen back ends and the per-run flags are
// filled in by the code above.
WK_COMPONENT(Tarnwick::KPI::KPIManager, "Tarnwick.KPI.KPIManager") {
    using Tarnwick::KPI::KPIManager;
    f.field("dontDestroyOnLoad", &KPIManager::dontDestroyOnLoad);
    f.field("SDKImplementations", &KPIManager::SDKImplementations);
    f.field("KPISubscriberRef", &KPIManager::KPISubscriberRef);
    f.field("logKpis", &KPIManager::logKpis);
    f.field("uniqueLogPrefix", &KPIManager::uniqueLogPrefix);
}
