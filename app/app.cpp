#include "app/app.h"

#include <cstdlib>
#include <iostream>

#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/platform/log.h"
#include "engine/time/headless_driver.h"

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

}  // namespace

int run(const Options& options) {
    eng::log::set_min_level(options.verbose ? eng::log::Level::info : eng::log::Level::warning);
    eng::World world;
    eng::AssetDatabase assets(world);
    try {
        assets.load_folder(content_folder(options));
    } catch (const eng::DataError& e) {
        std::cerr << "woldkeep: broken content: " << e.what() << "\n";
        return 2;
    }
    std::string scene = options.scene;
    if (scene.empty()) {
        if (world.project().build_scenes.empty()) {
            std::cerr << "woldkeep: content/project.json lists no scenes\n";
            return 2;
        }
        scene = world.project().build_scenes.front();
    }
    if (!assets.has_scene(scene)) {
        std::cerr << "woldkeep: no scene named '" << scene << "'\n";
        return 2;
    }
    assets.install_scene_loader();
    assets.build_scene(scene);

    eng::HeadlessDriver driver(world);
    const int frames = options.frames ? *options.frames
                       : options.seconds ? static_cast<int>(*options.seconds / driver.frame_time() + 0.5)
                                         : 300;
    driver.step(frames);
    std::cout << "woldkeep: ran scene '" << scene << "' headless for " << frames << " frames ("
              << world.clock().time() << " s of game time, " << world.objects().size() << " objects)\n";
    world.shutdown();
    return 0;
}

}  // namespace app
