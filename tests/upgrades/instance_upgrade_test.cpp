/*
 * Checks how an InstanceUpgrade record reads and writes an owner's level of one upgrade asset. The
 * fixture loads the assets from JSON, builds a scene with the singleton loader and points the
 * record at the "Speed" upgrade. A test then creates owners, passes them to the record and
 * compares its answers with the raw entries in Save. Which store holds a level depends on the
 * owner's persistency type: a key from its name, a key from its scene identifier, or a field of
 * the record itself.
 */
#include "upgrades/instance_upgrade.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "support/temp_folder.h"
#include "engine/testing/harness.h"
#include "persistence/save.h"
#include "persistence/scene_object_ids.h"
#include "resources/resource_pack.h"

namespace {

using Tarnwick::SaveSystem::Save;
using Tarnwick::Upgrades::InstanceUpgrade;
using Tarnwick::Upgrades::Upgrade;
using Tarnwick::Utils::PersistencyType;

// A component that owns upgrade levels the way converters, machines and characters do.
class Owner : public eng::Component, public Tarnwick::Utils::IPersistable {
public:
    // A plain field, so that a test can choose the persistency after the component has been added.
    PersistencyType type = PersistencyType::FullPersistent;
    PersistencyType GetPersistencyType() override { return type; }
    eng::SceneObject* GetSceneObject() override { return &scene_object(); }
};

const char* kTable = R"({"id": "table", "type": "Tarnwick.Utils.SingletonSOTable", "name": "Table",
  "fields": {"singletonSOs": [{"$asset": "save"}]}})";
const char* kSave = R"({"id": "save", "type": "Tarnwick.SaveSystem.JsonBinarySaveSystem", "name": "Save",
  "fields": {"isPersistent": true}})";
const char* kBoot = R"({"scene": "Boot", "objects": [{"name": "Loader", "components": [
  {"type": "Tarnwick.Utils.SingletonSOLoader", "fields": {"singletonSOTable": {"$asset": "table"}}}]}]})";
// The upgrade lists its attributes and they point back at it, so the assets form a cycle and are
// loaded together in one call.
const char* kSpeed = R"({"id": "speed", "type": "Tarnwick.Upgrades.Upgrade", "name": "Speed",
  "fields": {"maxLevel": 4, "attributes": [{"$asset": "speed-value"}, {"$asset": "speed-capacity"}]}})";
// The position in the table is the level: level 0 gives 2, level 1 gives 3 and level 2 gives 4.5.
const char* kSpeedValue = R"({"id": "speed-value", "type": "Tarnwick.Upgrades.FloatAttribute", "name": "Value",
  "fields": {"upgrade": {"$asset": "speed"}, "hasStaticValues": true, "staticAttributeValues": [2, 3, 4.5]}})";
// Level 0 holds an empty pack and level 1 holds 6 of "white", so a total of 6 proves that the
// level picked the entry.
const char* kCapacity = R"({"id": "speed-capacity", "type": "Tarnwick.Upgrades.ResourcePackAttribute", "name": "Capacity",
  "fields": {"upgrade": {"$asset": "speed"}, "hasStaticValues": true,
             "staticAttributeValues": [{"content": []}, {"content": [{"resource": {"$asset": "white"}, "quantity": 6}]}]}})";
const char* kWhite = R"({"id": "white", "type": "Tarnwick.Bank.Currency", "name": "White"})";

struct InstanceUpgradeTest : ::testing::Test {
    // Declared first and so destroyed last, after the world and the assets that may still use the
    // folder.
    test_support::TempFolder dir;
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    InstanceUpgrade record;

    void SetUp() override {
        // The folder has to be set before anything loads, so that saves and preferences land in
        // this test's own directory.
        eng::set_persistent_data_path(dir.path());
        db.load_texts({{"table.json", kTable}, {"save.json", kSave}, {"boot.json", kBoot}, {"speed.json", kSpeed},
                       {"speed-value.json", kSpeedValue}, {"speed-capacity.json", kCapacity}, {"white.json", kWhite}});
        // Creates the Loader, whose table lists the save asset, before a test makes its first Save
        // call.
        db.build_scene("Boot");
        record.upgrade = db.get<Upgrade>("speed");
    }
    // Runs before the fixture's members are destroyed, so pending writes finish while the
    // temporary folder still exists.
    void TearDown() override { eng::prefs::wait_until_written(); }

    // Name and position matter here, because the save key of an owner is built from them: the name
    // for a full-persistent owner, the scene identifier for a scene-persistent one.
    Owner& MakeOwner(const char* name, PersistencyType type, glm::vec3 at = {}) {
        auto& o = h.world().create_object(name);
        o.transform().set_position(at);
        auto& owner = o.add_component<Owner>();
        owner.type = type;
        return owner;
    }
};

// The floor applies to reads as well as writes. With startingLevel 1 and nothing stored, the first
// read returns 1 and also stores it, and writing 0 stores 1.
TEST_F(InstanceUpgradeTest, AnOwnersLevelNeverDropsBelowTheStartingLevel) {
    record.startingLevel = 1;
    Owner& herder = MakeOwner("Herder", PersistencyType::FullPersistent);
    EXPECT_EQ(record.GetCurrentLevel(&herder), 1);
    EXPECT_EQ(Save::GetInt("HerderSpeed", -1), 1);
    record.SetCurrentLevel(&herder, 0);
    EXPECT_EQ(Save::GetInt("HerderSpeed", -1), 1);
    record.SetCurrentLevel(&herder, 3);
    EXPECT_EQ(record.GetCurrentLevel(&herder), 3);
    record.startingLevel = 5;  // a later build raises the floor: the stored level follows on read
    EXPECT_EQ(record.GetCurrentLevel(&herder), 5);
    EXPECT_EQ(Save::GetInt("HerderSpeed", -1), 5);
}

TEST_F(InstanceUpgradeTest, KeysFollowTheOwnersPersistency) {
    Owner& machine = MakeOwner("Machine", PersistencyType::ScenePersistent, {1, 0, 2});
    record.SetCurrentLevel(&machine, 2);
    // The key is the owner's identifier followed directly by the upgrade's name, without a
    // separator.
    const std::string key = TarnSceneObjectExtensions::GetUniqueID(machine.scene_object()) + "Speed";
    EXPECT_EQ(Save::GetInt(key, -1), 2);

    // Two owners of one name share a full-persistent level, also through another record.
    Owner& a = MakeOwner("Helper", PersistencyType::FullPersistent);
    Owner& b = MakeOwner("Helper", PersistencyType::FullPersistent, {5, 0, 0});
    // A copy has its own in-memory fields, so a level seen through it must have come by way of the
    // shared key "HelperSpeed".
    InstanceUpgrade other = record;
    record.SetCurrentLevel(&a, 2);
    EXPECT_EQ(other.GetCurrentLevel(&b), 2);
    other.SetCurrentLevel(&b, 3);
    EXPECT_EQ(record.GetCurrentLevel(&a), 3);

    // Non-persistent owners of one record share its in-memory level.
    Owner& n1 = MakeOwner("Npc1", PersistencyType::NonPersistent);
    Owner& n2 = MakeOwner("Npc2", PersistencyType::NonPersistent);
    // No key is written for this type. The level goes into the record's field, which is why a
    // second owner reads the same 2.
    record.SetCurrentLevel(&n1, 2);
    EXPECT_EQ(record.GetCurrentLevel(&n2), 2);
    EXPECT_EQ(record.currentLevelNonPersistent, 2);
    EXPECT_FALSE(Save::HasKey("Npc1Speed"));
}

// The record remembers levels it has read or written, and a remembered level may be used only
// while the owner's key is unchanged. The test changes the key by position, parent and name, then
// changes the stored value behind the record's back.
TEST_F(InstanceUpgradeTest, RememberedLevelsFollowKeyChangesAndOutsideWrites) {
    Owner& machine = MakeOwner("Machine", PersistencyType::ScenePersistent);
    record.SetCurrentLevel(&machine, 2);
    EXPECT_EQ(record.GetCurrentLevel(&machine), 2);

    machine.transform().set_position({3, 0, 0});  // another position is another identifier
    EXPECT_EQ(record.GetCurrentLevel(&machine), 0);
    machine.transform().set_position({0, 0, 0});
    // Moving back restores the earlier identifier, and with it the level 2 stored under it.
    EXPECT_EQ(record.GetCurrentLevel(&machine), 2);
    auto& shed = h.world().create_object("Shed");
    machine.transform().set_parent(&shed.transform());  // and so is another parent
    EXPECT_EQ(record.GetCurrentLevel(&machine), 0);
    machine.transform().set_parent(nullptr);

    Owner& herder = MakeOwner("Herder", PersistencyType::FullPersistent);
    EXPECT_EQ(record.GetCurrentLevel(&herder), 0);
    // The rename changes the key from "HerderSpeed" to "DogSpeed", so the 0 remembered under the
    // old name must not be returned.
    herder.scene_object().set_name("Dog");
    Save::SetInt("DogSpeed", 4);
    EXPECT_EQ(record.GetCurrentLevel(&herder), 4);
    Save::SetInt("DogSpeed", 1);
    // This time the key stays the same and only the stored value changed, so the remembered levels
    // are dropped before the next read.
    InstanceUpgrade::ForgetCachedLevels();
    EXPECT_EQ(record.GetCurrentLevel(&herder), 1);
}

TEST_F(InstanceUpgradeTest, ValuesComeFromTheUpgradesTablesAtTheOwnersLevel) {
    Owner& herder = MakeOwner("Herder", PersistencyType::FullPersistent);
    record.SetCurrentLevel(&herder, 2);
    EXPECT_EQ(record.GetCurrentValue<float>(&herder), 4.5f);
    // GetValue and GetOther take a level directly and need no owner; GetCurrentValue looks the
    // owner's level up first.
    EXPECT_EQ(record.GetValue<float>(0), 2.0f);
    const auto pack = record.GetOther<Tarnwick::ForgewellFramework::ResourcePack>(1, "Capacity");
    EXPECT_EQ(pack.GetTotalResourceCount(), 6);
    EXPECT_EQ(record.MaxLevel(), 4);
    EXPECT_EQ(db.get<Upgrade>("speed")->Level(), 0);  // the asset's global level is not involved
}

TEST_F(InstanceUpgradeTest, AMissingOrMistypedAttributeIsReportedOnceAndGivesTheEmptyValue) {
    EXPECT_EQ(record.GetOther<float>(0, "Multiplier"), 0.0f);
    EXPECT_EQ(record.GetOther<float>(0, "Multiplier"), 0.0f);
    // The same lookup ran twice but logged a single error.
    EXPECT_EQ(h.log().count(eng::log::Level::error), 1u);
    EXPECT_TRUE(h.log().contains("Upgrade Speed has no attribute \"Multiplier\""));
    EXPECT_EQ(record.GetValue<int>(0), 0);  // "Value" is a float table
    EXPECT_EQ(record.GetCost(0), 0);        // no price attribute
    // The wrong type and the missing price add one error apiece to the one above, which makes
    // three.
    EXPECT_EQ(h.log().count(eng::log::Level::error), 3u);
}

}  // namespace
