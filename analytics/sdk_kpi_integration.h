#pragma once
/// Analytics back ends: a data asset per back end that the KPI manager forwards every call to.
/// `ConsoleOnlyKPI` sends nothing (the manager's log echo shows the events); `PlindoKPI` sends to
/// the publisher's analytics service (`eng::analytics`), whose sinks write them (on a desktop, the
/// JSON-lines file in the data folder).
#include <string>
#include <vector>

#include "analytics/kpi_types.h"
#include "engine/core/data_asset.h"

namespace Tarnwick::KPI {

class SDKKPIIntegration : public eng::DataAsset {
  public:
    virtual void Initialize() = 0;
    virtual void End() = 0;
    virtual void TrackDesignEvent(const std::vector<std::string>& outputStrings, float eventValue,
                                  const CustomFields* customFields) = 0;
    virtual void TrackProgressionEvent(const std::string& outputString, ProgressionStatus progressionType,
                                       const CustomFields* customFields) = 0;
    virtual std::string GetProgressionTypeName(int progressionType) = 0;
    virtual void TrackResourceEvent(int resourceFlowType, const std::string& currencyName,
                                    float resourceValue, const std::string& resourceType,
                                    const std::string& itemId) = 0;
    virtual void TrackAdEvent(AdType adType, AdAction adAction, const std::string& adSDKName,
                              const std::string& adPlacement) = 0;
};

class ConsoleOnlyKPI : public SDKKPIIntegration {
  public:
    void Initialize() override {}
    void End() override {}
    void TrackDesignEvent(const std::vector<std::string>&, float, const CustomFields*) override {}
    void TrackProgressionEvent(const std::string&, ProgressionStatus, const CustomFields*) override {}
    std::string GetProgressionTypeName(int progressionType) override;
    void TrackResourceEvent(int, const std::string&, float, const std::string&, const std::string&) override {
    }
    void TrackAdEvent(AdType, AdAction, const std::string&, const std::string&) override {}
};

/// Events as the publisher's service receives them (one line of the local file each):
///   design       {"event": "A : B", "params": {"value": v}}
///   progression  {"event": name, "params": {"progression": status number, "score": 0}}
///   resource     {"event": "Resource", "params": {"flow": 1|2, "currency": c, "amount": a,
///                 "itemType": t, "itemId": i}}
class PlindoKPI : public SDKKPIIntegration {
  public:
    void Initialize() override;
    void End() override;
    void TrackDesignEvent(const std::vector<std::string>& outputStrings, float eventValue,
                          const CustomFields* customFields) override;
    void TrackProgressionEvent(const std::string& outputString, ProgressionStatus progressionType,
                               const CustomFields* customFields) override;
    std::string GetProgressionTypeName(int progressionType) override;
    void TrackResourceEvent(int resourceFlowType, const std::string& currencyName, float resourceValue,
                            const std::string& resourceType, const std::string& itemId) override;
    /// Not offered by the publisher's service: throws std::logic_error.
    void TrackAdEvent(AdType adType, AdAction adAction, const std::string& adSDKName,
                      const std::string& adPlacement) override;

    void PublisherSdkInitialized();

  private:
    bool subscribed_ = false;
};

/// The parts joined with " : ".
std::string JoinEventName(const std::vector<std::string>& parts);

}  // namespace Tarnwick::KPI
