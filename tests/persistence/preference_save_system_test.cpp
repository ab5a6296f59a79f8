/*
 * Runs the same static Save calls against a store that keeps its entries in the engine's
 * preferences. The fixture wires that store in through the loader's table, and the tests compare
 * what Save reports with what the preferences hold.
 */
#include "persistence/preference_save_system.h"

#include <gtest/gtest.h>

#include "engine/data/asset_database.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/files.h"
#include "engine/platform/prefs.h"
#include "engine/testing/harness.h"
#include "foundation/singleton_so_loader.h"
#include "persistence/save.h"
#include "tests/persistence/save_fixture.h"

namespace {

using Tarnwick::SaveSystem::PreferenceSaveSystem;
using Tarnwick::SaveSystem::Save;

struct PreferenceStore : ::testing::Test {
    save_test::TempFolder folder;
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};

    void SetUp() override {
        // The path is set before the store exists, and the loader gets its table before the commit
        // starts it, so Save is ready when a test body begins.
        eng::set_persistent_data_path(folder.path());
        auto& store = db.create<PreferenceSaveSystem>("prefs", "PreferenceSaveSystem");
        auto& table = db.create<Tarnwick::Utils::SingletonSOTable>("table", "Table");
        table.singletonSOs.emplace_back(&store);
        auto& o = h.world().create_object_deferred("Loader", nullptr, true);
        auto& loader = static_cast<Tarnwick::Utils::SingletonSOLoader&>(
            o.attach_unstarted(std::make_unique<Tarnwick::Utils::SingletonSOLoader>()));
        loader.singletonSOTable = &table;
        h.world().commit({&o});
    }
    // Preferences are written in the background, and the temporary folder goes away with the
    // fixture after this, so pending writes have to land first.
    void TearDown() override { eng::prefs::wait_until_written(); }
};

TEST_F(PreferenceStore, EveryCallMapsOntoThePreferenceStoreAndCheckpointPersists) {
    Save::SetInt("CoolInt", 4);
    Save::SetFloat("f", 0.1f);
    Save::SetString("CoolString", "s");
    EXPECT_EQ(eng::prefs::get_int("CoolInt"), 4);
    EXPECT_EQ(Save::GetFloat("f"), 0.1f);  // typed entries: exact
    EXPECT_EQ(Save::GetString("CoolString"), "s");
    EXPECT_EQ(Save::GetInt("none"), 0);
    EXPECT_EQ(Save::GetInt("none", 8), 8);
    Save::DeleteKey("CoolString");
    EXPECT_FALSE(Save::HasKey("CoolString"));

    Save::Checkpoint();
    eng::prefs::wait_until_written();
    EXPECT_TRUE(eng::files::file_exists(eng::prefs::file_path()));
}

TEST_F(PreferenceStore, DeleteAllAlsoRemovesEntriesWrittenDirectly) {
    // Written without going through Save, yet DeleteAll removes it too: it empties the whole
    // preference store, not just the keys set through Save.
    eng::prefs::set_int("Bank_Coins", 100);
    Save::SetInt("CoolInt", 1);
    Save::DeleteAll();
    EXPECT_FALSE(eng::prefs::has_key("Bank_Coins"));
    EXPECT_FALSE(Save::HasKey("CoolInt"));
}

}  // namespace
