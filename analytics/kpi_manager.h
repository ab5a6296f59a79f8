#pragma once
/// The one way analytics events leave the game: chooses the back ends of the running platform,
/// drives a run-time copy of its subscriber (which turns game events into calls here), fans every
/// call out to the chosen back ends in order, optionally echoing it to the information log, and
/// keeps once-only flags (per install in the save store, or per run).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/kpi_types.h"
#include "analytics/prepared_flag.h"
#include "engine/core/object.h"
#include "engine/platform/app_info.h"
#include "engine/routine/routine.h"
#include "foundation/singleton.h"

namespace Tarnwick::KPI {

class SDKKPIIntegration;
class KPISubscriber;

class KPIManager : public Utils::Singleton<KPIManager> {
  public:
    struct SDKEntry {
        eng::Ref<SDKKPIIntegration> SDKImplementation;
        std::vector<eng::app_info::Platform> RuntimePlatforms;
    };

    std::vector<SDKEntry> SDKImplementations;
    eng::Ref<KPISubscriber> KPISubscriberRef;
    bool logKpis = false;
    /// The run-time copy of `KPISubscriberRef`.
    eng::Ref<KPISubscriber> Subscriber;
    std::string uniqueLogPrefix = "UniqueKey-";
    std::map<std::string, int> nonPersistentFlags;
    std::vector<eng::Ref<SDKKPIIntegration>> TargetSDKImplementations;

    void TrackDesignEvent(const std::string& outputString, float eventValue = 0,
                          const CustomFields* customFields = nullptr);
    void TrackDesignEvent(const std::vector<std::string>& outputStrings, float eventValue = 0,
                          const CustomFields* customFields = nullptr);
    void TrackProgressionEvent(const std::string& outputString, ProgressionStatus progressionType,
                               const CustomFields* customFields = nullptr);
    void TrackResourceEvent(int resourceFlowType, const std::string& currencyName, float resourceValue,
                            const std::string& resourceType, const std::string& itemId);
    void TrackAdEvent(AdType adType, AdAction adAction, const std::string& adSDKName,
                      const std::string& adPlacement);

    bool HasFlag(const std::string& logKey, bool isPersistent) const;
    void SetFlag(const std::string& logKey, bool isPersistent);

    /// A flag made ahead (see analytics/prepared_flag.h); the two below answer and set it as the
    /// two above do its name.
    PreparedFlag PrepareFlag(std::string_view logKey, bool isPersistent) const;
    bool HasFlag(const PreparedFlag& flag) const;
    void SetFlag(PreparedFlag& flag);
    /// Whether any configured entry of the instance has a back end (an error line when none has).
    static bool HasSDKImplemetation();

    /// The platform the back ends are chosen for: the build's, unless a test sets another.
    static eng::app_info::Platform RunningPlatform();
    static void SetRunningPlatformForTests(std::optional<eng::app_info::Platform> platform);

    void on_start() override;
    void on_frame() override;
    void on_application_pause(bool paused) override;
    void on_disable() override;

  protected:
    bool InitializeSingleton() override;

  private:
    eng::Routine SubscribeLater();
    bool ended_ = false;
};

}  // namespace Tarnwick::KPI
