/*
 * Implements two back ends with one interface: one drops events, the other turns each call into a
 * named event with parameters for the engine's analytics service. The sending one announces itself
 * once the service is up, either at once or through a notification it listens to between
 * Initialize and End. Custom fields passed with design and progression events are not forwarded.
 */
#include "analytics/sdk_kpi_integration.h"

#include <stdexcept>

#include "engine/data/fields.h"
#include "engine/platform/number_format.h"

namespace Tarnwick::KPI {

// The separator goes before every part but the first, so one part stands alone and an empty list
// gives an empty name.
std::string JoinEventName(const std::vector<std::string>& parts) {
    std::string name;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) name += " : ";
        name += parts[i];
    }
    return name;
}

// Gives the number itself as text, 2 as "2", where PlindoKPI looks up the status name.
std::string ConsoleOnlyKPI::GetProgressionTypeName(int progressionType) {
    return eng::text::format_int(progressionType);
}

void PlindoKPI::Initialize() {
    // Guards the subscription alone, so that repeated calls leave one handler for End to remove.
    if (!subscribed_) {
        eng::analytics::on_initialised.add(this, &PlindoKPI::PublisherSdkInitialized);
        subscribed_ = true;
    }
    // The service may have come up before this back end did; the notification is raised only once.
    if (eng::analytics::is_initialised()) PublisherSdkInitialized();
}

void PlindoKPI::End() {
    if (!subscribed_) return;
    eng::analytics::on_initialised.remove(this, &PlindoKPI::PublisherSdkInitialized);
    subscribed_ = false;
}

void PlindoKPI::PublisherSdkInitialized() {
    eng::analytics::send("Quorvane_Initialized", {{"value", 0.0}});
}

void PlindoKPI::TrackDesignEvent(const std::vector<std::string>& outputStrings, float eventValue,
                                 const CustomFields*) {
    // The name is joined in a kept buffer; an event sent from inside a send gets its own.
    thread_local std::string name;
    thread_local bool sending = false;
    const eng::analytics::Param params[] = {{"value", static_cast<double>(eventValue)}};
    // A send can lead back here on the same thread while the outer call's name is still in use;
    // refilling the shared buffer would change it under that call.
    if (sending) {
        eng::analytics::send(JoinEventName(outputStrings), params);
        return;
    }
    name.clear();
    for (std::size_t i = 0; i < outputStrings.size(); ++i) {
        if (i > 0) name += " : ";
        name += outputStrings[i];
    }
    sending = true;
    // Clears the flag even when send throws; left set, it would push every later event of this
    // thread onto the path that builds a new string.
    struct Done {
        ~Done() { sending = false; }
    } done;
    eng::analytics::send(name, params);
}

void PlindoKPI::TrackProgressionEvent(const std::string& outputString, ProgressionStatus progressionType,
                                      const CustomFields*) {
    // The status goes out as its number, Complete as 2, and the score is always 0.
    eng::analytics::send(outputString, {{"progression", static_cast<int>(progressionType)}, {"score", 0}});
}

std::string PlindoKPI::GetProgressionTypeName(int progressionType) {
    return ProgressionStatusName(static_cast<ProgressionStatus>(progressionType));
}

void PlindoKPI::TrackResourceEvent(int resourceFlowType, const std::string& currencyName, float resourceValue,
                                   const std::string& resourceType, const std::string& itemId) {
    eng::analytics::send("Resource", {{"flow", resourceFlowType},
                                      {"currency", currencyName},
                                      {"amount", static_cast<double>(resourceValue)},
                                      {"itemType", resourceType},
                                      {"itemId", itemId}});
}

void PlindoKPI::TrackAdEvent(AdType, AdAction, const std::string&, const std::string&) {
    throw std::logic_error("PlindoKPI.TrackAdEvent is not implemented");
}

}  // namespace Tarnwick::KPI

// Neither back end has fields to fill from data; subscribed_ is run-time state.
WK_ASSET(Tarnwick::KPI::ConsoleOnlyKPI, "Tarnwick.KPI.ConsoleOnlyKPI") {}
WK_ASSET(Tarnwick::KPI::PlindoKPI, "Tarnwick.KPI.PlindoKPI") {}
