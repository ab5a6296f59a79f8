/*
 * Checks that the number on an upgrade station follows its machine's level and survives a restart
 * of the game. The machine refers to a wool converter, whose variation names the upgrade that
 * holds the speed table. Boot builds the farm from JSON on a shared data folder; calling it again
 * ends the running game, which writes the save, and starts a fresh one that reads it. The test
 * buys upgrades on the machine and reads the text of the station's label.
 */
#include "upgrades/upgrade_station_visual.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/data/asset_database.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "engine/platform/static_registry.h"
#include "engine/testing/harness.h"
#include "engine/ui/text_label.h"
#include "game/sheep_machine.h"
#include "support/temp_folder.h"

namespace {

using Tarnwick::Woldkeep::SheepMachine;
using Tarnwick::Woldkeep::UpgradeStationVisual;

// A save store in a file, a machine whose speed level lives on its wool converter's variation,
// and the station's number beside it.
const std::pair<std::string, std::string> kFiles[] = {
    {"table.json", R"({"id": "table", "type": "Tarnwick.Utils.SingletonSOTable", "name": "Table",
        "fields": {"singletonSOs": [{"$asset": "save"}]}})"},
    {"save.json", R"({"id": "save", "type": "Tarnwick.SaveSystem.JsonBinarySaveSystem", "name": "Save",
        "fields": {"isPersistent": true}})"},
    {"machine.json", R"({"id": "machine", "type": "Tarnwick.Upgrades.Upgrade", "name": "Machine",
        "fields": {"attributes": [{"$asset": "speed"}], "hasMaxLevel": true, "maxLevel": 3}})"},
    {"speed.json", R"({"id": "speed", "type": "Tarnwick.Upgrades.FloatAttribute", "name": "Multiplier",
        "fields": {"upgrade": {"$asset": "machine"}, "hasStaticValues": true, "staticAttributeValues": [1, 2, 3]}})"},
    {"variation.json", R"({"id": "variation", "type": "Tarnwick.ForgewellFramework.ConverterVariation",
        "name": "Shearer", "fields": {"ConversionSpeedMultiplier": {"upgrade": {"$asset": "machine"}}}})"},
    {"farm.json", R"({"scene": "Farm", "objects": [
      {"name": "Loader", "components": [
        {"type": "Tarnwick.Utils.SingletonSOLoader", "fields": {"singletonSOTable": {"$asset": "table"}}}]},
      {"id": "shearer", "name": "Shearer", "components": [
        {"type": "Tarnwick.ForgewellFramework.Converter", "fields": {"type": {"$asset": "variation"}, "autoStart": false}}]},
      {"id": "machine", "name": "Machine", "position": [5, 0, 0], "components": [
        {"type": "Tarnwick.Woldkeep.SheepMachine", "fields": {
          "woolConverter": {"$ref": "shearer", "component": "Tarnwick.ForgewellFramework.Converter"}}}]},
      {"name": "Canvas", "components": [{"type": "Engine.UI.Canvas"}, {"type": "Engine.UI.RectTransform"}],
       "children": [{"id": "number", "name": "Number", "components": [{"type": "Engine.UI.TextLabel"}]}]},
      {"name": "Station", "position": [5, 0, 3], "components": [
        {"type": "Tarnwick.Woldkeep.UpgradeStationVisual", "fields": {
          "sheepMachine": {"$ref": "machine", "component": "Tarnwick.Woldkeep.SheepMachine"},
          "textNumer": {"$ref": "number", "component": "Engine.UI.TextLabel"}}}]}]})"},
};

/// One run of the game on the shared data folder.
struct GameRun {
    // Declared before the assets, which are built on its world and must be destroyed before it.
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
};

struct UpgradeStationVisualTest : ::testing::Test {
    // Belongs to the fixture and not to a run, so the save file is still there for the next one.
    test_support::TempFolder dir;
    std::unique_ptr<GameRun> run;

    // Starts the game, ending the previous run first. The order matters: shut down and save,
    // destroy the run, clear the statics, and only then build the new run. On the first call there
    // is no run, and the shutdown is skipped.
    void Boot() {
        if (run) run->h.shutdown();  // the loader's destruction writes the save file
        run.reset();
        eng::static_registry::reset_all();  // a new process: nothing static survives
        // The same folder is set for the new run, which is how it finds what the last one saved.
        eng::set_persistent_data_path(dir.path());
        run = std::make_unique<GameRun>();
        run->db.load_texts({std::begin(kFiles), std::end(kFiles)});
        run->db.build_scene("Farm");
        run->h.step();
    }
    void TearDown() override {
        // The run is destroyed before the wait, so writes started by its destruction are waited
        // for as well.
        run.reset();
        eng::prefs::wait_until_written();
    }
    // Looks the machine up in the current run, so the reference must not be kept across a Boot.
    // Calling it before the first Boot is not allowed.
    SheepMachine& Machine() { return *run->h.world().find_by_name("Machine")->get_component<SheepMachine>(); }
    std::string Shown() {
        // Reaches the label through the station's own reference, so the authored link is tested
        // together with the text.
        return run->h.world().find_by_name("Station")->get_component<UpgradeStationVisual>()->textNumer->text;
    }
};

// The shown number is the level plus one: a new save at level 0 shows 1, and one purchase shows 2.
TEST_F(UpgradeStationVisualTest, ShowsTheMachineLevelFromOneAndKeepsItAcrossARestart) {
    Boot();
    EXPECT_EQ(Shown(), "1");  // a new save
    Machine().MachineUpgradeBought();
    // No frame is stepped after the purchase, so the label has to change within the call itself.
    EXPECT_EQ(Shown(), "2");
    Boot();
    EXPECT_EQ(Shown(), "2");
    // Buying again after the restart shows that the machine counts on from the loaded level: a
    // lost level would give 2 here, not 3.
    Machine().MachineUpgradeBought();
    EXPECT_EQ(Shown(), "3");
}

}  // namespace
