#pragma once
/// Small developer aids: fake player names with
/// country flags for name labels, a save-store test component, and the logging settings asset.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/data_asset.h"
#include "engine/core/object.h"
#include "engine/event/bound_event.h"
#include "persistence/persistent_values.h"

namespace eng::ui {
class TextLabel;
}

namespace Tarnwick::Utils {

enum class Country : int {
    None = 0,
    Argentina = 1,
    Brazil = 2,
    China = 3,
    England = 4,
    Italy = 5,
    Japan = 6,
    Portugal = 7,
    Russia = 8,
    Spain = 9,
    UnitedStates = 10,
};
/// The flag code: "AR", "BR" ...; "BL" for `None` and any other value.
const char* CountryCode(Country country);

struct NameDefinitions {
    Country country = Country::None;
    std::vector<std::string> names;
};

/// Fills each label, on the first frame, with a flag tag and a name not used before.
class PlayerNominator : public eng::Component {
  public:
    std::vector<eng::Ref<eng::ui::TextLabel>> nameTextObjects;
    std::vector<NameDefinitions> definitions;
    std::vector<std::string> usedNames;
    void on_start() override;
};

/// Writes and logs two stored test values (for authored buttons).
class TestSave : public eng::Component {
  public:
    int valueToGive = 0;
    std::string valueToGive2;
    std::optional<SaveSystem::PersistentInt> CoolInt;
    std::optional<SaveSystem::PersistentString> CoolString;
    void on_create() override;
    void GiveValue();
    void LogValue();
};

/// Logging settings, loaded from the resources path "Tarnwick/TarnLogging". Its drawing and
/// logging helpers do nothing in the game build.
class TarnLogging : public eng::DataAsset {
  public:
    bool showLogs = true;
    bool showDraws = true;
    static TarnLogging* Instance();
    static bool ShowLogs();
    static void SetShowLogs(bool show);
    static void Log(const std::string&) {}
    static void ClearLogConsole() {}
};

}  // namespace Tarnwick::Utils
