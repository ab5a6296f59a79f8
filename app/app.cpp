#include "app/app.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>
#include <vector>

#include <stdlib.h>

#include "app/autoplay/autoplay_bot.h"
#include "app/content_checks.h"
#include "app/content_loading.h"
#include "app/play_modes.h"
#include "app/replay/replay_run.h"
#include "app/run_recorder.h"
#include "app/save_folder.h"
#include "app/start_tapper.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/input/devices.h"
#include "engine/input/input_step.h"
#include "engine/input/screen.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/platform/prefs.h"
#include "engine/platform/random.h"
#include "engine/platform/static_registry.h"
#include "engine/time/headless_driver.h"
#include "input/touch_visualizer.h"
#include "persistence/save.h"

namespace app {
namespace {

namespace fs = std::filesystem;

/// A data folder made for one run and removed with everything in it afterwards.
struct TempDataFolder {
    std::string path;
    TempDataFolder() {
        std::string pattern = (fs::temp_directory_path() / "woldkeep-replay-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::system_error(errno, std::generic_category(), pattern);
        path = pattern;
    }
    ~TempDataFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;
};

/// The scene to start, or an empty string after reporting why there is none.
std::string pick_scene(const eng::World& world, const eng::AssetDatabase& assets, const Options& options) {
    std::string scene = options.scene;
    if (scene.empty()) {
        if (world.project().build_scenes.empty()) {
            std::cerr << "woldkeep: broken content: " << (fs::path(ContentFolder(options)) / "project.json").string()
                      << ": $.scenes: lists no scenes\n";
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
        std::cerr << "woldkeep: " << SetAsideMessage(folder, file) << "\n";
    }
}

/// The overrides of the command line, in order; nothing after saying which one is malformed.
std::optional<std::vector<eng::DataOverride>> parse_overrides(const Options& options) {
    std::vector<eng::DataOverride> out;
    for (const std::string& text : options.overrides) {
        try {
            out.push_back(eng::parse_override(text));
        } catch (const eng::OverrideError& e) {
            std::cerr << "woldkeep: " << e.message() << "\n";
            return std::nullopt;
        }
    }
    return out;
}

/// A headless run that writes its record as it goes. `frame_times`: each frame's time is written
/// too (a window session whose window could not be opened, recorded as one).
int play_recorded(eng::World& world, const Options& options, const std::string& scene,
                  replay::RunRecording& rec, const Tarnwick::SaveSystem::Save* store, bool frame_times) {
    eng::HeadlessDriver driver(world);
    const double frame_time = driver.frame_time();
    const int frames = options.frames    ? *options.frames
                       : options.minutes ? static_cast<int>(*options.minutes * 60.0 / frame_time + 0.5)
                       : options.seconds ? static_cast<int>(*options.seconds / frame_time + 0.5)
                                         : 300;
    for (int i = 0; i < frames; ++i) {
        rec.begin_frame(world.clock().frame_count() + 1);
        if (frame_times) rec.step_time(frame_time);
        driver.step(1);
        rec.end_frame(world, store);
    }
    rec.finish(world.clock().frame_count());
    std::cout << "woldkeep: ran scene '" << scene << "' headless for " << frames << " frames ("
              << world.clock().time() << " s of game time); recorded to " << options.record << "\n";
    return 0;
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

int run_validate(const Options& options) {
    const std::string folder = ContentFolder(options);
    const std::vector<std::string> problems = ValidateContent(folder);
    for (const std::string& p : problems)
        std::cout << p << "\n";
    if (problems.empty()) {
        std::cout << "woldkeep validate: " << folder << ": no problems\n";
        return 0;
    }
    std::cerr << "woldkeep validate: " << folder << ": " << problems.size()
              << (problems.size() == 1 ? " problem\n" : " problems\n");
    return 2;
}

int run(const Options& given) {
    if (given.validate) return run_validate(given);
    // Each run starts from what is on disk, also when one process plays several.
    eng::static_registry::reset_all();
    Options options = given;
    if (!options.replay.empty()) options.headless = true;  // a replay steps the record's frames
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
    const std::optional<std::vector<eng::DataOverride>> overrides = parse_overrides(options);
    if (!overrides) return 2;
    // A replay plays the record's own start: its seed, scene and content, its farm in a folder of its own.
    std::optional<replay::RecordReader> record;
    std::optional<TempDataFolder> replayFolder;
    if (!options.replay.empty()) {
        try {
            record.emplace(options.replay);
        } catch (const std::runtime_error& e) {
            std::cerr << "woldkeep: --replay: " << e.what() << "\n";
            return exit_bad_options;
        }
        const replay::RecordHeader& h = record->header();
        options.headless = true;
        options.seed = h.seed;
        options.scene = h.scene;
        options.content_dir = h.content;
        try {
            replayFolder.emplace();
        } catch (const std::system_error& e) {
            std::cerr << "woldkeep: --replay: cannot make a data folder for the replay: " << e.what() << "\n";
            return exit_bad_options;
        }
        options.data_dir = replayFolder->path;
        replay::WriteDataFolder(options.data_dir, h);
    }
    // Interactive play shows what happens; batch runs only what goes wrong.
    eng::log::set_min_level(options.verbose || (windowed && !fallback) ? eng::log::Level::info
                                                                       : eng::log::Level::warning);
    // The demo keeps its level counters (the farm's preference keys) in a folder of its own.
    const std::string folder = !options.data_dir.empty() ? options.data_dir
                               : options.scene == "Demo" ? eng::default_persistent_data_path() + "/demo"
                                                         : eng::default_persistent_data_path();
    if (const std::string problem = PrepareDataFolder(folder); !problem.empty()) {
        std::cerr << "woldkeep: " << problem << "\n";
        return exit_bad_options;
    }
    eng::set_persistent_data_path(folder);
    std::set<std::string> setAside = SetAsideFiles(folder);
    eng::random::seed(options.seed);
    Tarnwick::ForgewellFramework::TouchVisualizer::isHand = options.touch_visualizer;
    int code = 0;
    std::string unsaved;  // why the farm could not be written at the end
    {
        eng::World world;
        eng::AssetDatabase assets(world);
        world.system<eng::input::InputStep>();
        std::string scene;
        std::optional<std::string> startSave, startPrefs;  // the farm a record starts from
        // The content is read and checked before --reset removes anything: a broken folder (or a
        // bad content value) stops the run with the player's farm still on disk.
        try {
            if (const auto problems = CheckContentValues(ContentFolder(options), *overrides); !problems.empty()) {
                for (const std::string& p : problems)
                    std::cerr << "woldkeep: broken content: " << p << "\n";
                return 2;
            }
            LoadContent(assets, ContentFolder(options), *overrides);
            if (const auto problems = CheckBuildScenes(world, assets, ContentFolder(options)); !problems.empty()) {
                for (const std::string& p : problems)
                    std::cerr << "woldkeep: broken content: " << p << "\n";
                return 2;
            }
            scene = pick_scene(world, assets, options);
            if (scene.empty()) return 2;
            if (options.reset) {
                std::cout << ResetFarm(folder);
                setAside = SetAsideFiles(folder);
            }
            if (!options.record.empty()) {
                replay::RecordHeader files;
                replay::ReadDataFolder(folder, files);
                startSave = files.save;
                startPrefs = files.prefs;
            }
            assets.install_scene_loader();
            assets.build_scene(scene);
        } catch (const eng::OverrideError& e) {
            std::cerr << "woldkeep: " << e.message() << "\n";
            return 2;
        } catch (const eng::DataError& e) {
            std::cerr << "woldkeep: broken content: " << e.what() << "\n";
            return 2;
        }
        tell_set_aside(folder, setAside);
        // Found while the scene runs: window play shuts the world down itself, loader included.
        Tarnwick::SaveSystem::Save* store = SceneSaveStore();

        const bool reporting = options.autoplay || !options.report.empty() || !options.plot.empty() ||
                               (record && record->header().driver);
        eng::Ref<RunRecorder> recorder;
        eng::SceneObject* driverObject = nullptr;
        if (reporting) {
            eng::SceneObject& player = world.create_object("Autoplay");
            // The player plays on from the splash into the farm.
            world.keep_across_loads(player);
            if (reporting) recorder = &player.add_component<RunRecorder>();
            if (options.autoplay) player.add_component<autoplay::AutoplayBot>();
            driverObject = &player;
        }
        std::optional<replay::RunRecording> recording;
        // A window session steps by real time: its record carries each frame's time instead.
        const bool windowSession = windowed && !fallback;
        if (!options.record.empty()) {
            replay::RecordHeader h;
            h.seed = options.seed;
            h.scene = scene;
            h.content = fs::absolute(ContentFolder(options)).string();
            h.frame_time = windowSession ? 0.0 : eng::HeadlessDriver(world).frame_time();
            h.driver = driverObject != nullptr;
            h.screen = {eng::input::screen().width(), eng::input::screen().height()};
            h.mouse_mirror = eng::input::mouse_drives_primary_touch();
            h.save = startSave;
            h.prefs = startPrefs;
            try {
                recording.emplace(options.record, h);
            } catch (const std::runtime_error& e) {
                std::cerr << "woldkeep: --record: " << e.what() << "\n";
                return exit_bad_options;
            }
            // The window's own setup (its screen size, the mouse's routing) comes before frame 1.
            recording->begin_frame(world.clock().frame_count() + 1);
            recording->set_pumping(windowSession);
        }
        // A recorded window session had a player, whose taps the replay gives back.
        const bool replayingSession = record && record->header().frame_time == 0;
        if (!options.autoplay && !(record && record->header().driver) && !replayingSession &&
            (options.headless || fallback)) {
            // Nobody taps in a batch run: a stand-in player taps through the start screens. Its
            // taps are not recorded, so it taps again in a replay; a recorded bot's taps are
            // played back instead.
            eng::SceneObject& tapper = world.create_object("StartTapper");
            world.keep_across_loads(tapper);
            tapper.add_component<StartTapper>();
        }
        const auto started = std::chrono::steady_clock::now();
        if (record) {
            replay::RunReplay player(*record);
            try {
                code = player.play(world, driverObject, store);
            } catch (const std::runtime_error& e) {  // a line of the record that cannot be read
                std::cerr << "woldkeep: --replay: " << e.what() << "\n";
                code = exit_bad_options;
            }
            if (code == 0)
                std::cout << "woldkeep: replayed " << options.replay << ": " << world.clock().frame_count()
                          << " frames, every one of its " << player.minutes_checked()
                          << " minute hashes reproduced\n";
        } else if (recording && windowSession) {
            code = play_window(world, options, scene, &*recording, store);
            if (code < 0) {
                std::cout << "woldkeep: playing headless instead\n";
                code = play_recorded(world, options, scene, *recording, store, true);
            }
        } else if (recording) {
            code = play_recorded(world, options, scene, *recording, store, false);
        } else {
            code = play(world, options, scene, fallback);
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (RunRecorder* r = recorder.get(); r && code == 0) {
            r->Finish();
            RunReport report = r->Report();
            report.seed = options.seed;
            report.scene = scene;
            report.overrides = *overrides;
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
        // The save and the preference store reach the disk at the end of every run. A run that
        // began at the splash found no store before it played: the farm's is the one to check.
        if (store == nullptr && !world.is_shut_down()) store = SceneSaveStore();
        if (store && !world.is_shut_down()) store->CheckpointLocal();
        world.shutdown();  // the loader's destruction writes the save once more
        unsaved = SaveWriteError(store);
        tell_set_aside(folder, setAside);
    }
    eng::prefs::flush();
    eng::prefs::wait_until_written();
    if (unsaved.empty()) unsaved = eng::prefs::write_error();
    if (!unsaved.empty()) {
        std::cerr << "woldkeep: the farm could not be saved (" << unsaved
                  << "); what was played since its last save is lost\n";
        code = exit_not_saved;  // lost progress outweighs any other complaint of the run
    }
    eng::static_registry::reset_all();
    return code;
}

}  // namespace app
