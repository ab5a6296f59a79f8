/*
 * Shows a station number that is one above the machine's level and keeps it in a stored value of
 * its own. Creation restores and shows the last number, start subscribes to the machine's
 * upgrades, and each upgrade runs UpdateLevel, which stores first and then writes the label.
 */
#include "upgrades/upgrade_station_visual.h"

#include <string>

#include "engine/data/fields.h"
#include "engine/platform/log.h"
#include "engine/ui/text_label.h"
#include "game/sheep_machine.h"
#include "persistence/scene_object_ids.h"

namespace Tarnwick::Woldkeep {

void UpgradeStationVisual::on_create() {
    currentLevel.emplace(TarnSceneObjectExtensions::GetUniqueID(scene_object()) + " CurrentLevel", 0);
    if (!textNumer)
        eng::log::error("[UpgradeStationVisual] " + scene_object().name() + ": no textNumer set; the level is not shown");
    // UpdateLevel adds 1, so 1 is taken off the stored number first: 4 goes in as 3 and is stored
    // as 4 again. A fresh value of 0 shows as 1.
    const int stored = currentLevel->Value();
    UpdateLevel(stored > 0 ? stored - 1 : 0);
}

void UpgradeStationVisual::on_start() {
    SheepMachine* machine = sheepMachine.get();
    if (!machine) {
        eng::log::error("[UpgradeStationVisual] " + scene_object().name() +
                        ": no sheepMachine set; the level shown never changes");
        return;
    }
    machine->OnMachineUpgraded.add(this, &UpgradeStationVisual::UpdateLevel);
    // Remembered so that on_destroy unsubscribes from this same machine even if sheepMachine is
    // reassigned.
    subscribedMachine_ = sheepMachine;
}

void UpgradeStationVisual::on_destroy() {
    if (SheepMachine* machine = subscribedMachine_.get())
        machine->OnMachineUpgraded.remove(this, &UpgradeStationVisual::UpdateLevel);
    subscribedMachine_.reset();
}

void UpgradeStationVisual::UpdateLevel(int level) {
    if (!currentLevel) return;  // not created yet: nothing to store under
    currentLevel->SetValue(level + 1);
    if (eng::ui::TextLabel* label = textNumer.get()) label->set_text(std::to_string(currentLevel->Value()));
}

}  // namespace Tarnwick::Woldkeep

WK_COMPONENT(Tarnwick::Woldkeep::UpgradeStationVisual, "Tarnwick.Woldkeep.UpgradeStationVisual") {
    using Tarnwick::Woldkeep::UpgradeStationVisual;
    f.field("sheepMachine", &UpgradeStationVisual::sheepMachine);
    f.field("textNumer", &UpgradeStationVisual::textNumer);
}
