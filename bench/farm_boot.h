#pragma once
// The default farm as the farm benchmarks start it: a fresh data folder of its own under the
// temporary folder, seed 1, errors only in the log, the content loaded and the farm scene built.
#include <filesystem>
#include <string>

#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/input/input_step.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/platform/static_registry.h"

#ifndef WK_CONTENT_DIR
#define WK_CONTENT_DIR "content"
#endif

namespace bench {

/// Resets the process's static state and points the data folder at a new `folder_name`; its path.
inline std::filesystem::path fresh_farm_process(const std::string& folder_name) {
    eng::static_registry::reset_all();
    eng::log::set_min_level(eng::log::Level::error);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / folder_name;
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    eng::set_persistent_data_path(data.string());
    eng::random::seed(1);
    return data;
}

/// Loads the content into `assets` and builds the farm in `world`; `before_scene`, when given, runs
/// once the content is loaded, before the scene is built.
inline void build_farm(eng::World& world, eng::AssetDatabase& assets,
                       void (*before_scene)(const eng::AssetDatabase&) = nullptr) {
    world.system<eng::input::InputStep>();
    assets.load_folder(WK_CONTENT_DIR);
    assets.install_scene_loader();
    if (before_scene) before_scene(assets);
    assets.build_scene("Farm");
}

}  // namespace bench
