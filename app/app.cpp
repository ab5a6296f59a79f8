#include "app/app.h"

#include <cstdlib>
#include <iostream>

#include "app/play_modes.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/input/input_step.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/platform/prefs.h"
#include "engine/platform/random.h"

#ifndef WK_CONTENT_DIR
#define WK_CONTENT_DIR "content"
#endif

namespace app {
namespace {

std::string content_folder(const Options& o) {
    if (!o.content_dir.empty()) return o.content_dir;
    if (const char* env = std::getenv("WOLDKEEP_CONTENT")) return env;
    return WK_CONTENT_DIR;
}

/// The scene to start, or an empty string after reporting why there is none.
std::string pick_scene(const eng::World& world, const eng::AssetDatabase& assets, const Options& options) {
    std::string scene = options.scene;
    if (scene.empty()) {
        if (world.project().build_scenes.empty()) {
            std::cerr << "woldkeep: content/project.json lists no scenes\n";
            return {};
        }
        scene = world.project().build_scenes.front();
    }
    if (!assets.has_scene(scene)) {
        std::cerr << "woldkeep: no scene named '" << scene << "'\n";
        return {};
    }
    return scene;
}

}  // namespace

int run(const Options& options) {
    const bool windowed = !options.headless && options.screenshot.empty();
    // Interactive play shows what happens; batch runs only what goes wrong.
    eng::log::set_min_level(options.verbose || windowed ? eng::log::Level::info : eng::log::Level::warning);
    if (!options.data_dir.empty()) eng::set_persistent_data_path(options.data_dir);
    eng::random::seed(options.seed);
    eng::World world;
    eng::AssetDatabase assets(world);
    world.system<eng::input::InputStep>();
    std::string scene;
    try {
        assets.load_folder(content_folder(options));
        scene = pick_scene(world, assets, options);
        if (scene.empty()) return 2;
        assets.install_scene_loader();
        assets.build_scene(scene);
    } catch (const eng::DataError& e) {
        std::cerr << "woldkeep: broken content: " << e.what() << "\n";
        return 2;
    }

    int code = 0;
    if (options.headless) {
        code = play_headless(world, options, scene);
    } else if (!options.screenshot.empty()) {
        code = render_screenshot(world, options, scene);
    } else if (!display_available()) {
        std::cout << "woldkeep: no display found, so playing headless instead "
                     "(use --screenshot FILE.png to render offscreen)\n";
        code = play_headless(world, options, scene);
    } else if ((code = play_window(world, options, scene)) < 0) {
        std::cout << "woldkeep: playing headless instead\n";
        code = play_headless(world, options, scene);
    }
    world.shutdown();
    // The last writes (saves at destruction, preferences) reach the disk before the process ends.
    eng::prefs::flush();
    eng::prefs::wait_until_written();
    return code;
}

}  // namespace app
