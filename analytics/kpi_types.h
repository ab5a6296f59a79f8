#pragma once
/// The vocabulary shared by the KPI manager, its back ends and its subscribers.
#include <string>
#include <vector>

#include "engine/analytics/analytics.h"

namespace Tarnwick::KPI {

/// Which group of events a subscriber sends.
enum class DevelopingStage : int { CPI = 0, RR = 1 };
enum class ProgressionStatus : int { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
enum class AdType : int {
    Undefined = 0,
    Video = 1,
    RewardedVideo = 2,
    Playable = 3,
    Interstitial = 4,
    OfferWall = 5,
    Banner = 6
};
enum class AdAction : int {
    Undefined = 0,
    Clicked = 1,
    Show = 2,
    FailedShow = 3,
    RewardReceived = 4,
    Request = 5,
    Loaded = 6
};

/// Resource-flow numbers of resource events.
inline constexpr int FlowUndefined = 0;
inline constexpr int FlowSource = 1;
inline constexpr int FlowSink = 2;

/// Extra named values sent with an event, in order; a null pointer means none.
using CustomFields = std::vector<eng::analytics::Param>;

const char* ProgressionStatusName(ProgressionStatus status);
const char* AdTypeName(AdType type);
const char* AdActionName(AdAction action);

/// The fields as one JSON object: {"name":value,...}.
std::string CustomFieldsJson(const CustomFields& fields);

}  // namespace Tarnwick::KPI
