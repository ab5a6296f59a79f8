#pragma once
// A game run for the save tests: a fresh world and asset database whose boot scene holds the
// loader with a table of one save store, all pointed at a temporary data folder that outlives
// the runs, so that a test can restart the game and read back what the last run wrote.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/asset_database.h"
#include "engine/platform/background_writer.h"
#include "support/temp_folder.h"
#include "engine/platform/culture.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/files.h"
#include "engine/platform/static_registry.h"
#include "engine/testing/harness.h"
#include "foundation/singleton_so_loader.h"
#include "foundation/singleton_so_table.h"
#include "persistence/json_binary_save_system.h"

namespace save_test {

using TempFolder = test_support::TempFolder;

/// One run of the game.
struct GameRun {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    Tarnwick::SaveSystem::JsonBinarySaveSystem* authored = nullptr;
    eng::Ref<Tarnwick::Utils::SingletonSOLoader> loader;

    /// The store the game uses (the loader's run-time copy unless the asset is persistent).
    Tarnwick::SaveSystem::JsonBinarySaveSystem& store() {
        return *Tarnwick::Utils::SingletonSOLoader::GetSO<Tarnwick::SaveSystem::JsonBinarySaveSystem>();
    }
};

class SaveTest : public ::testing::Test {
protected:
    void SetUp() override { eng::set_persistent_data_path(folder.path()); }
    void TearDown() override { run.reset(); }

    /// Starts a run: the boot scene's loader wakes the store, which loads the save file.
    GameRun& Boot(bool logOperations = false) {
        run.reset();
        eng::static_registry::reset_all();  // a new process: nothing static survives
        eng::set_persistent_data_path(folder.path());
        run = std::make_unique<GameRun>();
        auto& store = run->db.create<Tarnwick::SaveSystem::JsonBinarySaveSystem>("save", "JsonBinarySaveSystem");
        store.logOperations = logOperations;
        run->authored = &store;
        auto& table = run->db.create<Tarnwick::Utils::SingletonSOTable>("table", "SingletonSOTable");
        table.singletonSOs.emplace_back(&store);
        auto& o = run->h.world().create_object_deferred("Loader", nullptr, true);
        auto& loader = static_cast<Tarnwick::Utils::SingletonSOLoader&>(
            o.attach_unstarted(std::make_unique<Tarnwick::Utils::SingletonSOLoader>()));
        loader.singletonSOTable = &table;
        run->h.world().commit({&o});
        run->loader = &loader;
        return *run;
    }
    /// Ends the run as the application's end does (the loader's destruction writes the save).
    void Quit() { run->h.shutdown(); }

    std::string SavePath() const { return folder.path() + "/SaveGame.json"; }
    /// Whether the file is there once the background writer has written what it was handed.
    bool SaveExists() const {
        eng::files::wait_for_background_writes();
        return eng::files::file_exists(SavePath());
    }
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder.path()))
            if (e.path().filename().string().starts_with(prefix)) names.push_back(e.path().string());
        return names;
    }

    TempFolder folder;
    std::unique_ptr<GameRun> run;
};

}  // namespace save_test
