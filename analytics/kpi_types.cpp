/*
 * Turns event enums into the fixed words used in the manager's log lines, and custom fields into
 * JSON text. The name functions return string literals, so the result is not null and needs no
 * freeing; a value without a case of its own gives "Undefined".
 */
#include "analytics/kpi_types.h"

#include <nlohmann/json.hpp>

#include "engine/data/fields.h"

namespace Tarnwick::KPI {

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
        default:
            return "Undefined";
    }
}

const char* AdTypeName(AdType type) {
    switch (type) {
        case AdType::Video:
            return "Video";
        case AdType::RewardedVideo:
            return "RewardedVideo";
        case AdType::Playable:
            return "Playable";
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::OfferWall:
            return "OfferWall";
        case AdType::Banner:
            return "Banner";
        default:
            return "Undefined";
    }
}

const char* AdActionName(AdAction action) {
    switch (action) {
        case AdAction::Clicked:
            return "Clicked";
        case AdAction::Show:
            return "Show";
        case AdAction::FailedShow:
            return "FailedShow";
        case AdAction::RewardReceived:
            return "RewardReceived";
        case AdAction::Request:
            return "Request";
        case AdAction::Loaded:
            return "Loaded";
        default:
            return "Undefined";
    }
}

// Fields keep their order in the text; a repeated name keeps its first place but takes the last
// value.
std::string CustomFieldsJson(const CustomFields& fields) {
    // Starting from an explicit object makes an empty list print as "{}" instead of "null".
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& p : fields)
        std::visit([&](const auto& v) { j[p.name] = v; }, p.value);
    return j.dump();
}

}  // namespace Tarnwick::KPI

WK_ENUM_NAMES(Tarnwick::KPI::DevelopingStage, "CPI", "RR");
