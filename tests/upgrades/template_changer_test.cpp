// The template changer: the templates of an upgrade's level, placed one frame after creation and
// replaced one frame after every level write.
#include "upgrades/template_changer.h"

#include <gtest/gtest.h>

#include "engine/data/asset_database.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/prefs.h"
#include "engine/testing/harness.h"
#include "support/temp_folder.h"
#include "upgrades/attribute_types.h"
#include "upgrades/upgrade.h"

namespace {

using Tarnwick::Upgrades::TemplateAttribute;
using Tarnwick::Upgrades::TemplateChanger;
using Tarnwick::Upgrades::Upgrade;

// The two tables hold the same templates in opposite order. Level 0 therefore gives Small then Big
// and level 1 gives Big then Small, so a changer that mixed up level and attribute would fail on
// the names.
TEST(TemplateChangerTest, TwoAttributesPlaceTwoObjectsAndEachLevelWriteReplacesThem) {
    test_support::TempFolder dir;
    // Set before the harness and the assets exist, so that the level is read from and written to
    // this test's folder.
    eng::set_persistent_data_path(dir.path());
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    db.load_texts({
        {"a.json", R"({"id": "a0", "template": {"name": "Small"}})"},
        {"b.json", R"({"id": "a1", "template": {"name": "Big"}})"},
        {"u.json", R"({"id": "up", "type": "Tarnwick.Upgrades.Upgrade", "name": "Shed",
           "fields": {"hasMaxLevel": true, "maxLevel": 3}})"},
        {"t1.json", R"({"id": "t1", "type": "Tarnwick.Upgrades.TemplateAttribute", "name": "Value",
           "fields": {"upgrade": {"$asset": "up"}, "hasStaticValues": true,
                      "staticAttributeValues": [{"$asset": "a0"}, {"$asset": "a1"}]}})"},
        {"t2.json", R"({"id": "t2", "type": "Tarnwick.Upgrades.TemplateAttribute", "name": "Value",
           "fields": {"upgrade": {"$asset": "up"}, "hasStaticValues": true,
                      "staticAttributeValues": [{"$asset": "a1"}, {"$asset": "a0"}]}})"},
    });
    Upgrade* up = db.get<Upgrade>("up");
    eng::SceneObject& o = h.world().create_object("Changer");
    // Kept inactive while its fields are filled in, so the changer does not start without its
    // upgrade and attributes.
    o.set_active(false);
    auto& changer = o.add_component<TemplateChanger>();
    changer.levelUpgrade = up;
    changer.destroyCurrentLevelObjects = true;
    changer.templateAttributes = {db.get<TemplateAttribute>("t1"), db.get<TemplateAttribute>("t2")};
    o.set_active(true);
    EXPECT_TRUE(changer.actualObjects.empty()) << "placed one frame after creation";
    h.step(2);
    ASSERT_EQ(changer.actualObjects.size(), 2u);
    EXPECT_EQ(changer.actualObjects[0]->name(), "Small(Clone)");
    EXPECT_EQ(changer.actualObjects[1]->name(), "Big(Clone)");
    // The clones are children of the changer's own object, which is what allows the child count
    // below to find leftovers.
    EXPECT_EQ(&changer.actualObjects[0]->transform().parent()->scene_object(), &o);

    up->SetLevel(1);
    // The write only schedules the change, so frames must pass before the new objects can be
    // checked.
    h.step(2);
    ASSERT_EQ(changer.actualObjects.size(), 2u);
    EXPECT_EQ(changer.actualObjects[0]->name(), "Big(Clone)");
    EXPECT_EQ(changer.actualObjects[1]->name(), "Small(Clone)");
    // If the level 0 pair had been kept, there would be four children.
    EXPECT_EQ(o.transform().child_count(), 2u) << "the earlier objects are gone";
    eng::prefs::wait_until_written();
}

}  // namespace
