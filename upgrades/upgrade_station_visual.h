#pragma once
/// The number on the shearing machine's station: the machine's speed level counting from 1. It
/// keeps its own stored copy (keyed by the station object's unique id), so after a restart it
/// shows what it showed last, and after each machine upgrade the new level + 1.
#include <optional>

#include "engine/core/component.h"
#include "persistence/persistent_values.h"

namespace eng::ui {
class TextLabel;
}

namespace Tarnwick::Woldkeep {

class SheepMachine;

class UpgradeStationVisual : public eng::Component {
public:
    // Authored.
    eng::Ref<SheepMachine> sheepMachine;
    /// The number in the world.
    eng::Ref<eng::ui::TextLabel> textNumer;

    // Run time.
    /// The number shown; opened on creation under GetUniqueID + " CurrentLevel".
    std::optional<SaveSystem::PersistentInt> currentLevel;

    /// Shows machine level `level`: stores `level` + 1 and writes it on the label.
    void UpdateLevel(int level);

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

private:
    eng::Ref<SheepMachine> subscribedMachine_;
};

}  // namespace Tarnwick::Woldkeep
