/*
 * Gives name labels random unused names, writes and logs two stored test values, and reads logging
 * switches from a resource asset. The three share no state. The name picker works through its
 * labels in order and records each name it hands out, while the logging switches are looked up
 * again on every call.
 */
#include "foundation/dev_helpers.h"

#include <algorithm>

#include "engine/data/asset_database.h"
#include "engine/data/fields.h"
#include "engine/event/method_registry.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/ui/text_label.h"

namespace Tarnwick::Utils {

// The code becomes the sprite name in a player's label, so it has to match the sprite and need not
// be the ISO code: Spain is "SP" here, not "ES".
const char* CountryCode(Country country) {
    switch (country) {
        case Country::Argentina:
            return "AR";
        case Country::Brazil:
            return "BR";
        case Country::China:
            return "CN";
        case Country::England:
            return "EN";
        case Country::Italy:
            return "IT";
        case Country::Japan:
            return "JP";
        case Country::Portugal:
            return "PT";
        case Country::Russia:
            return "RU";
        case Country::Spain:
            return "SP";
        case Country::UnitedStates:
            return "US";
        default:
            return "BL";
    }
}

void PlayerNominator::on_start() {
    // Drawing until an unused name comes up would never end once every name is taken: count the
    // names still free first, and stop with an error when none is left.
    auto freeNames = [&] {
        // A name listed under two countries counts twice, which is harmless because only zero
        // matters. With lists {Ann, Bo} and {Ann}, and Ann used, the result is 1.
        std::size_t n = 0;
        for (const auto& d : definitions)
            for (const auto& name : d.names)
                if (std::find(usedNames.begin(), usedNames.end(), name) == usedNames.end()) ++n;
        return n;
    };
    for (const auto& ref : nameTextObjects) {
        eng::ui::TextLabel* label = ref.get();
        if (label == nullptr) continue;
        // This also covers empty `definitions`, so the draws below run only when at least one name
        // can still be found.
        if (freeNames() == 0) {
            eng::log::error("PlayerNominator on " + scene_object().name() +
                            ": more name labels than distinct names");
            // Labels filled so far keep their names; this one and those after it keep their old
            // text.
            return;
        }
        for (;;) {
            // The country is drawn before the name, so names in short lists come up more often:
            // with lists of one and four names, the single name has a chance of 1/2 and the others
            // 1/8 each.
            const NameDefinitions& d = definitions[static_cast<std::size_t>(
                eng::random::range_int(0, static_cast<int>(definitions.size())))];
            if (d.names.empty()) continue;
            const std::string& name = d.names[static_cast<std::size_t>(
                eng::random::range_int(0, static_cast<int>(d.names.size())))];
            if (std::find(usedNames.begin(), usedNames.end(), name) != usedNames.end()) continue;
            // `usedNames` is also a registered field, so names already in it at the start are
            // never handed out.
            usedNames.push_back(name);
            label->set_text(std::string("<sprite name=\"") + CountryCode(d.country) + "\"> " + name);
            break;
        }
    }
}

void TestSave::on_create() {
    // Both optionals are empty until this runs; `GiveValue` and `LogValue` dereference them
    // without a check, so they must come later.
    CoolInt.emplace("CoolInt", 0);
    CoolString.emplace("CoolString", "");
}

void TestSave::GiveValue() {
    CoolInt->SetValue(valueToGive);
    CoolString->SetValue(valueToGive2);
}

void TestSave::LogValue() {
    eng::log::info(std::to_string(CoolInt->Value()));
    eng::log::info(CoolString->Value());
}

TarnLogging* TarnLogging::Instance() {
    eng::AssetDatabase* db = eng::AssetDatabase::current_or_null();
    // The cast gives null for an asset of another type, so callers handle that like a missing
    // database.
    return db ? dynamic_cast<TarnLogging*>(db->load_resource("Tarnwick/TarnLogging")) : nullptr;
}
bool TarnLogging::ShowLogs() {
    TarnLogging* t = Instance();
    // Without the asset logging counts as on, and `SetShowLogs` has nothing to change.
    return t ? t->showLogs : true;
}
void TarnLogging::SetShowLogs(bool show) {
    if (TarnLogging* t = Instance()) t->showLogs = show;
}

}  // namespace Tarnwick::Utils

// Eleven names in the order of the enum's values, 0 to 10; a new country needs its name at the
// matching place.
WK_ENUM_NAMES(Tarnwick::Utils::Country, "None", "Argentina", "Brazil", "China", "England", "Italy", "Japan",
              "Portugal", "Russia", "Spain", "UnitedStates");
WK_RECORD(Tarnwick::Utils::NameDefinitions, "Tarnwick.Utils.NameDefinitions") {
    f.field("country", &Tarnwick::Utils::NameDefinitions::country);
    f.field("names", &Tarnwick::Utils::NameDefinitions::names);
}
WK_COMPONENT(Tarnwick::Utils::PlayerNominator, "Tarnwick.Utils.PlayerNominator") {
    using Tarnwick::Utils::PlayerNominator;
    f.field("nameTextObjects", &PlayerNominator::nameTextObjects);
    f.field("definitions", &PlayerNominator::definitions);
    f.field("usedNames", &PlayerNominator::usedNames);
}
WK_COMPONENT(Tarnwick::Utils::TestSave, "Tarnwick.Utils.TestSave") {
    f.field("valueToGive", &Tarnwick::Utils::TestSave::valueToGive);
    f.field("valueToGive2", &Tarnwick::Utils::TestSave::valueToGive2);
}
WK_EXPOSE(Tarnwick::Utils::TestSave, GiveValue);
WK_EXPOSE(Tarnwick::Utils::TestSave, LogValue);
WK_ASSET(Tarnwick::Utils::TarnLogging, "Tarnwick.Utils.TarnLogging") {
    f.field("showLogs", &Tarnwick::Utils::TarnLogging::showLogs);
    f.field("showDraws", &Tarnwick::Utils::TarnLogging::showDraws);
}
