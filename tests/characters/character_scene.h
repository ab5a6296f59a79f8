/*
 * Builds the world for the character tests out of JSON text held in memory. A test calls `Build`
 * once its fixture exists, which loads the shared assets along with the test's own and then
 * creates the scene. After that it fetches placed characters with `Control` or makes new ones with
 * `Spawn`. The world, the asset database and the save folder belong to the fixture, so each test
 * starts from fresh ones.
 */
#pragma once
// A small farm for character tests: the save store booted, the game's touch joystick, a speed and
// a capacity upgrade, the player's brain and variations for the herder, customers and helpers.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "characters/character_control.h"
#include "characters/character_variation.h"
#include "engine/data/asset_database.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "support/temp_folder.h"
#include "engine/testing/harness.h"
#include "input/touch_scene.h"
#include "economy/currency.h"
#include "resources/resource_holder.h"

namespace test_support {

// Returns pairs of file name and JSON text. The assets refer to each other by id, in both
// directions: the speed upgrade lists its attribute and the attribute names its upgrade. They
// therefore have to be loaded together as one list.
inline std::vector<std::pair<std::string, std::string>> CharacterAssets() {
    // Attributes are found by name, and Capacity and MinMax hang on the same upgrade, so one level
    // selects both: level 0 means 5 white and the range (2, 5), level 1 means 8 white and (3, 3).
    // Changing these numbers changes what the tests expect. The helper variation has no capacity
    // upgrade.
    return {
        {"table.json", R"({"id": "table", "type": "Tarnwick.Utils.SingletonSOTable", "name": "Table",
           "fields": {"singletonSOs": [{"$asset": "save"}]}})"},
        {"save.json", R"({"id": "save", "type": "Tarnwick.SaveSystem.JsonBinarySaveSystem", "name": "Save",
           "fields": {"isPersistent": true}})"},
        {"white.json", R"({"id": "white", "type": "Tarnwick.Bank.Currency", "name": "White"})"},
        {"black.json", R"({"id": "black", "type": "Tarnwick.Bank.Currency", "name": "Black"})"},
        // Speed 4, 6 and 9 units per second at levels 0, 1 and 2.
        {"speed.json", R"({"id": "speed", "type": "Tarnwick.Upgrades.Upgrade", "name": "WalkSpeed",
           "fields": {"attributes": [{"$asset": "speed-value"}]}})"},
        {"speed-value.json", R"({"id": "speed-value", "type": "Tarnwick.Upgrades.FloatAttribute", "name": "Value",
           "fields": {"upgrade": {"$asset": "speed"}, "hasStaticValues": true, "staticAttributeValues": [4, 6, 9]}})"},
        // Capacity: 5 white at level 0, 8 at level 1; customers want 2 … 4 of one kind.
        {"capacity.json", R"({"id": "capacity", "type": "Tarnwick.Upgrades.Upgrade", "name": "Carry",
           "fields": {"attributes": [{"$asset": "capacity-pack"}, {"$asset": "capacity-minmax"}]}})"},
        {"capacity-pack.json", R"({"id": "capacity-pack", "type": "Tarnwick.Upgrades.ResourcePackAttribute",
           "name": "Capacity", "fields": {"upgrade": {"$asset": "capacity"}, "hasStaticValues": true,
           "staticAttributeValues": [{"content": [{"resource": {"$asset": "white"}, "quantity": 5}]},
                                     {"content": [{"resource": {"$asset": "white"}, "quantity": 8}]}]}})"},
        {"capacity-minmax.json", R"({"id": "capacity-minmax", "type": "Tarnwick.Upgrades.Vector3Attribute",
           "name": "MinMax", "fields": {"upgrade": {"$asset": "capacity"}, "hasStaticValues": true,
           "staticAttributeValues": [[2, 5, 0], [3, 3, 0]]}})"},
        {"player-brain.json", R"({"id": "player-brain", "type": "Tarnwick.ForgewellFramework.PlayerBrain",
           "name": "PlayerBrain"})"},
        {"herder-variation.json", R"({"id": "herder-variation", "type": "Tarnwick.ForgewellFramework.PlayerVariation",
           "name": "PlayerVariation", "fields": {"brain": {"$asset": "player-brain"},
           "capacityUpgrade": {"upgrade": {"$asset": "capacity"}},
           "movementSpeedUpgrade": {"upgrade": {"$asset": "speed"}}}})"},
        {"consumer-variation.json", R"({"id": "consumer-variation",
           "type": "Tarnwick.ForgewellFramework.ConsumerVariation", "name": "ConsumerVariation",
           "fields": {"brain": {"$asset": "player-brain"}, "capacityUpgrade": {"upgrade": {"$asset": "capacity"}},
           "movementSpeedUpgrade": {"upgrade": {"$asset": "speed"}}}})"},
        {"helper-variation.json", R"({"id": "helper-variation", "type": "Tarnwick.ForgewellFramework.HelperVariation",
           "name": "HelperVariation", "fields": {"brain": {"$asset": "player-brain"},
           "movementSpeedUpgrade": {"upgrade": {"$asset": "speed"}}}})"},
        {"strategy.json", JoystickStrategy("strategy")},
    };
}

/// The herder as placed in a scene: a dynamic body without gravity and frozen in height, a
/// capsule, a holder and the player's variation.
inline std::string HerderObject(const char* position = "[0, 1, 0]") {
    // Has no comma at either end, so callers join objects themselves. The frozen height keeps him
    // at y = 1, which lets tests compare positions exactly. The movement component is left out
    // because the player's brain adds it.
    return R"({"name": "Herder", "position": )" + std::string(position) + R"(, "components": [
        {"type": "Body", "fields": {"use_gravity": false, "freeze_y": true}},
        {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8}},
        {"type": "Tarnwick.ForgewellFramework.ResourceHolder"},
        {"type": "Tarnwick.ForgewellFramework.CharacterControl", "fields": {"variation": {"$asset": "herder-variation"}}}]})";
}

struct CharacterScene : ::testing::Test {
    // Declared first and so destroyed last, after the world and the assets that may use the
    // folder. A new folder per test keeps saved levels from carrying over.
    TempFolder dir;
    eng::testing::Harness h{0.02};  // one physics step per frame
    // Needs the harness's world, so it must be declared after `h`.
    eng::AssetDatabase db{h.world()};

    // Runs before assets are loaded, so the save store already finds the test's own folder when it
    // starts.
    CharacterScene() { eng::set_persistent_data_path(dir.path()); }
    // The members are destroyed after this body, so waiting here lets pending writes finish while
    // the folder still exists.
    ~CharacterScene() override { eng::prefs::wait_until_written(); }

    /// Loads the assets and builds a scene of the save loader, the joystick and `objects`.
    void Build(const std::string& objects = "", const std::vector<std::pair<std::string, std::string>>& more = {}) {
        LoadGameInput(db);
        auto files = CharacterAssets();
        // Appended to the shared assets, so a test's own files can refer to them by id.
        files.insert(files.end(), more.begin(), more.end());
        // The text stays open after the joystick, so that objects can be appended; the closing
        // brackets are added with the file below.
        std::string scene = R"({"scene": "Farm", "objects": [{"name": "Loader", "components": [
            {"type": "Tarnwick.Utils.SingletonSOLoader", "fields": {"singletonSOTable": {"$asset": "table"}}}]}, )" +
                            JoystickObject("strategy");
        // The comma is written only if something follows, because a trailing one would not be
        // valid JSON.
        if (!objects.empty()) scene += ", " + objects;
        files.emplace_back("farm.json", scene + "]}");
        // The scene text is among these files, so loading must come before building it by name.
        db.load_texts(files);
        db.build_scene("Farm");
    }

    Tarnwick::ForgewellFramework::CharacterControl& Control(const char* name) {
        auto* object = h.world().find_by_name(name);
        // Reports a missing name but does not end the test; callers pass names that exist in the
        // scene.
        EXPECT_NE(object, nullptr) << name;
        return *object->get_component<Tarnwick::ForgewellFramework::CharacterControl>();
    }

    /// A spawned character: a holder wanting `wanted`, and a control set up by `ManualAwake`.
    Tarnwick::ForgewellFramework::CharacterControl& Spawn(const char* variationId, const char* wanted = "black") {
        // The name is a starting value: customers rename themselves during set-up, while helpers
        // keep it.
        auto& object = h.world().create_object("Spawned");
        auto& holder = object.add_component<Tarnwick::ForgewellFramework::ResourceHolder>();
        // Must be filled before `ManualAwake`, since a customer's capacity is made for the
        // resource found here.
        holder.wantedResourcesToReceive.push_back(db.get<Tarnwick::Bank::Currency>(wanted));
        auto& control = object.add_component<Tarnwick::ForgewellFramework::CharacterControl>();
        // Sets the character up immediately, so the returned control can be used without a step.
        control.ManualAwake(db.get<Tarnwick::ForgewellFramework::CharacterVariation>(variationId));
        return control;
    }
};

}  // namespace test_support
