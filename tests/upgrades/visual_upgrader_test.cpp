// The visual upgrader: a building's look for its own level, under "UpgradeableVisual".
#include "upgrades/visual_upgrader.h"

#include <gtest/gtest.h>

#include "engine/data/asset_database.h"
#include "engine/data/fields.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "engine/testing/harness.h"
#include "persistence/persistable.h"
#include "resources/i_visual_upgradeable.h"
#include "support/temp_folder.h"
#include "upgrades/instance_upgrade.h"

namespace visualupgradertest {
// A building whose visual level lives in memory.
struct Building : eng::Component,
                  Tarnwick::ForgewellFramework::IVisualUpgradeable,
                  Tarnwick::Utils::IPersistable {
    // The test sets the upgrade and level here directly; the visual upgrader reaches the same
    // record through GetVisualUpgrade.
    Tarnwick::Upgrades::InstanceUpgrade record;
    Tarnwick::Upgrades::InstanceUpgrade* GetVisualUpgrade() override { return &record; }
    eng::SceneObject* GetSceneObject() override { return &scene_object(); }
    // Goes together with currentLevelNonPersistent, which the test sets: the level comes from the
    // record in memory, not from saved data.
    Tarnwick::Utils::PersistencyType GetPersistencyType() override {
        return Tarnwick::Utils::PersistencyType::NonPersistent;
    }
};
}  // namespace visualupgradertest
// The body is empty because no field of this component is filled from data.
WK_COMPONENT(visualupgradertest::Building, "Test.VisualBuilding") {}

namespace {

using Tarnwick::ForgewellFramework::VisualUpgrader;
using Tarnwick::Upgrades::Upgrade;
using visualupgradertest::Building;

// Each test builds one object and reads back which looks hang under it.
struct VisualUpgraderTest : ::testing::Test {
    test_support::TempFolder dir;
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};

    void SetUp() override {
        eng::set_persistent_data_path(dir.path());
        // Attribute v lists the three templates in level order, so its entry n is the look of
        // level n; a maxLevel of 3 makes level 2 the last. The upgrade and its attribute refer to
        // each other by id, so a changed id must be changed on both sides.
        db.load_texts({
            {"l0.json", R"({"id": "l0", "template": {"name": "Hut"}})"},
            {"l1.json", R"({"id": "l1", "template": {"name": "House"}})"},
            {"l2.json", R"({"id": "l2", "template": {"name": "Hall"}})"},
            {"u.json", R"({"id": "up", "type": "Tarnwick.Upgrades.Upgrade", "name": "Looks",
               "fields": {"hasMaxLevel": true, "maxLevel": 3, "hasAttributes": true, "attributes": [{"$asset": "v"}]}})"},
            {"v.json", R"({"id": "v", "type": "Tarnwick.Upgrades.TemplateAttribute", "name": "Value",
               "fields": {"upgrade": {"$asset": "up"}, "hasStaticValues": true,
                          "staticAttributeValues": [{"$asset": "l0"}, {"$asset": "l1"}, {"$asset": "l2"}]}})"},
        });
    }
    void TearDown() override { eng::prefs::wait_until_written(); }
    // The names of the objects under the holder.
    std::vector<std::string> Shown(eng::SceneObject& o) {
        // Goes through every child named holderName, not just the first, so a second holder left
        // behind by a rebuild would add names and fail the comparison.
        std::vector<std::string> names;
        for (std::size_t i = 0; i < o.transform().child_count(); ++i) {
            eng::Transform& holder = o.transform().child(i);
            if (holder.scene_object().name() != VisualUpgrader::holderName) continue;
            for (std::size_t j = 0; j < holder.child_count(); ++j)
                names.push_back(holder.child(j).scene_object().name());
        }
        return names;
    }
};

TEST_F(VisualUpgraderTest, CyclingAtTheLastLevelWrapsToTheFirstLookAndOnlyOneLookIsEverShown) {
    eng::SceneObject& o = h.world().create_object("Building");
    auto& building = o.add_component<Building>();
    // Upgrade and level are set before VisualUpgrader is added, so the first look built is already
    // that of level 2, the Hall. The instance carries the template's name plus "(Clone)".
    building.record.upgrade = db.get<Upgrade>("up");
    building.record.currentLevelNonPersistent = 2;
    auto& visual = o.add_component<VisualUpgrader>();
    h.step();
    EXPECT_EQ(Shown(o), std::vector<std::string>{"Hall(Clone)"});
    visual.UpdateVisual();
    visual.UpdateVisual();
    EXPECT_EQ(Shown(o), std::vector<std::string>{"Hall(Clone)"}) << "rebuilding twice leaves one look";
    visual.CycleVisualUpgrades();
    // From level 2, the last, one step forward gives 0 instead of 3, and the Hut replaces the
    // Hall.
    EXPECT_EQ(building.record.GetCurrentLevel(&building), 0);
    EXPECT_EQ(Shown(o), std::vector<std::string>{"Hut(Clone)"});
}

TEST_F(VisualUpgraderTest, WithoutABuildingItReportsAndShowsNothing) {
    eng::SceneObject& o = h.world().create_object("Nothing");
    // With no Building beside it, the component finds no IVisualUpgradeable and has no level to
    // show.
    o.add_component<VisualUpgrader>();
    h.step();
    EXPECT_TRUE(h.log().contains("No component with IVisualUpgradeable in this game object!",
                                 eng::log::Level::error));
    EXPECT_TRUE(Shown(o).empty());
}

}  // namespace
