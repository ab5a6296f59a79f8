#include "app/app.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/autoplay/autoplay_bot.h"
#include "app/play_modes.h"
#include "app/run_recorder.h"
#include "app/save_folder.h"
#include "app/start_tapper.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/input/input_step.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/platform/prefs.h"
#include "engine/platform/random.h"
#include "engine/platform/static_registry.h"

#ifndef WK_CONTENT_DIR
#define WK_CONTENT_DIR "content"
#endif

namespace app {
namespace {

namespace fs = std::filesystem;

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
        const auto& build = world.project().build_scenes;
        // The splash leads into the next scene of the build list; skipping it starts there.
        scene = options.skip_splash && build.size() > 1 ? build[1] : build.front();
    }
    if (!assets.has_scene(scene)) {
        std::cerr << "woldkeep: no scene named '" << scene << "'\n";
        return {};
    }
    return scene;
}

/// Says which unreadable files the stores set aside since `before`.
void tell_set_aside(const std::string& folder, std::set<std::string>& before) {
    for (const std::string& file : SetAsideFiles(folder)) {
        if (before.count(file)) continue;
        before.insert(file);
        const std::string name = fs::path(file).filename().string();
        const std::string original = name.substr(0, name.find(".corrupt-"));
        std::cerr << "woldkeep: " << (fs::path(folder) / original).string()
                  << " could not be read; it was kept aside as " << file << " and "
                  << (original == save_file_name ? "a new farm was started" : "the preferences start afresh")
                  << "\n";
    }
}

int play(eng::World& world, const Options& options, const std::string& scene, bool fallback) {
    if (options.headless) return play_headless(world, options, scene);
    if (!options.screenshot.empty()) return render_screenshot(world, options, scene);
    if (fallback) {
        std::cout << "woldkeep: no display found, so playing headless instead "
                     "(use --screenshot FILE.png to render offscreen)\n";
        return play_headless(world, options, scene);
    }
    int code = play_window(world, options, scene);
    if (code < 0) {
        std::cout << "woldkeep: playing headless instead\n";
        code = play_headless(world, options, scene);
    }
    return code;
}

}  // namespace

int run(const Options& given) {
    // Each run starts from what is on disk, also when one process plays several.
    eng::static_registry::reset_all();
    Options options = given;
    const bool windowed = !options.headless && options.screenshot.empty();
    const bool fallback = windowed && !display_available();
    if (fallback) {
        // Nobody can watch: a short run of the bot shows the loop instead.
        options.autoplay = true;
        if (!options.frames && !options.seconds && !options.minutes) options.seconds = 60.0;
    }
    if (const std::string problem = check_options(options); !problem.empty()) {
        std::cerr << "woldkeep: " << problem << "\n";
        return exit_bad_options;
    }
    // Interactive play shows what happens; batch runs only what goes wrong.
    eng::log::set_min_level(options.verbose || (windowed && !fallback) ? eng::log::Level::info
                                                                       : eng::log::Level::warning);
    eng::set_persistent_data_path(options.data_dir.empty() ? eng::default_persistent_data_path() : options.data_dir);
    const std::string folder = eng::persistent_data_path();
    {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (!fs::is_directory(folder, ec)) {
            std::cerr << "woldkeep: cannot use the data folder " << folder << (ec ? ": " + ec.message() : "") << "\n";
            return exit_bad_options;
        }
    }
    if (options.reset) std::cout << ResetFarm(folder);
    std::set<std::string> setAside = SetAsideFiles(folder);
    eng::random::seed(options.seed);
    int code = 0;
    {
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
        tell_set_aside(folder, setAside);

        const bool reporting = options.autoplay || !options.report.empty() || !options.plot.empty();
        eng::Ref<RunRecorder> recorder;
        if (reporting) {
            eng::SceneObject& player = world.create_object("Autoplay");
            // The player plays on from the splash into the farm.
            world.keep_across_loads(player);
            if (reporting) recorder = &player.add_component<RunRecorder>();
            if (options.autoplay) player.add_component<autoplay::AutoplayBot>();
        }
        if (!options.autoplay && (options.headless || fallback)) {
            // Nobody taps in a batch run: a stand-in player taps through the start screens.
            eng::SceneObject& tapper = world.create_object("StartTapper");
            world.keep_across_loads(tapper);
            tapper.add_component<StartTapper>();
        }
        const auto started = std::chrono::steady_clock::now();
        code = play(world, options, scene, fallback);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (RunRecorder* r = recorder.get(); r && code == 0) {
            r->Finish();
            RunReport report = r->Report();
            report.seed = options.seed;
            report.scene = scene;
            report.game_seconds = world.clock().time_precise();
            report.frames = static_cast<long long>(world.clock().frame_count());
            report.wall_seconds = wall;
            if (options.autoplay) std::cout << report.Summary();
            if (!options.report.empty())
                if (std::string e = WriteTextFile(options.report, report.ToJson()); !e.empty()) {
                    std::cerr << "woldkeep: cannot write the report: " << e << "\n";
                    code = exit_bad_options;
                }
            if (!options.plot.empty())
                if (std::string e = WriteTextFile(options.plot, report.ToSvg()); !e.empty()) {
                    std::cerr << "woldkeep: cannot write the plot: " << e << "\n";
                    code = exit_bad_options;
                }
        }
        // The save and the preference store reach the disk at the end of every run.
        FlushSave();
        world.shutdown();
        tell_set_aside(folder, setAside);
    }
    eng::prefs::flush();
    eng::prefs::wait_until_written();
    eng::static_registry::reset_all();
    return code;
}

}  // namespace app
