#include "app/options.h"

#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>

namespace app {
namespace {

namespace fs = std::filesystem;

// An output file must name a file in a folder that exists.
std::string check_output(const std::string& flag, const std::string& path) {
    if (path.empty()) return {};
    const fs::path p(path);
    std::error_code ec;
    if (fs::is_directory(p, ec)) return flag + " " + path + ": is a folder, not a file";
    const fs::path parent = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    if (!fs::is_directory(parent, ec)) return flag + " " + path + ": the folder " + parent.string() + " does not exist";
    return {};
}

}  // namespace

std::optional<int> parse_options(int argc, char** argv, Options& out) {
    CLI::App cli{"Woldkeep: a sheep-farm idle-arcade game, and its headless simulator."};
    cli.add_flag("--headless", out.headless, "Run without a window, as fast as the machine allows");
    cli.add_option("--content", out.content_dir, "Folder of the game's data files")->check(CLI::ExistingDirectory);
    cli.add_option("--scene", out.scene, "Scene to start (default: the first of the build list)");
    cli.add_option("--data-dir", out.data_dir, "Folder for the save file and preferences");
    cli.add_option("--frames", out.frames, "Stop after this many frames")->check(CLI::Range(1.0, 1.0e9));
    cli.add_option("--seconds", out.seconds, "Stop after this many game seconds")->check(CLI::Range(1.0, 1.0e9));
    cli.add_option("--minutes", out.minutes, "Stop after this many game minutes")
        ->check(CLI::Range(0.001, 1.0e6, "a positive number of minutes"));
    cli.add_option("--seed", out.seed, "Seed of the random numbers");
    cli.add_option("--screenshot", out.screenshot,
                   "Render --frames frames (default 1) offscreen and save the last as a PNG");
    cli.add_option("--width", out.width, "Window width")->check(CLI::Range(64, 8192));
    cli.add_option("--height", out.height, "Window height")->check(CLI::Range(64, 8192));
    cli.add_flag("-v,--verbose", out.verbose, "Log information lines too");
    cli.add_flag("--autoplay", out.autoplay, "A bot plays through the touchscreen, as a player would");
    cli.add_option("--report", out.report, "Write the run's progression report (JSON) to this file");
    cli.add_option("--plot", out.plot, "Write coins, wool and tiles over game time (SVG) to this file");
    cli.add_flag("--skip-splash", out.skip_splash, "Start at the level flow, past the splash screen");
    cli.add_flag("--reset", out.reset, "Start a new farm: remove the save file and preferences of the data folder");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (const std::string problem = check_options(out); !problem.empty()) {
        std::cerr << "woldkeep: " << problem << "\n";
        return exit_bad_options;
    }
    return std::nullopt;
}

std::string check_options(const Options& o) {
    if (o.minutes && !(*o.minutes > 0)) return "--minutes must be a positive number of game minutes";
    if (std::string p = check_output("--report", o.report); !p.empty()) return p;
    if (std::string p = check_output("--plot", o.plot); !p.empty()) return p;
    if (!o.screenshot.empty() && (!o.report.empty() || !o.plot.empty()))
        return "--report and --plot describe a played run; they do not go with --screenshot";
    if (!o.data_dir.empty()) {
        std::error_code ec;
        if (fs::exists(o.data_dir, ec) && !fs::is_directory(o.data_dir, ec))
            return "--data-dir " + o.data_dir + ": is a file, not a folder";
    }
    return {};
}

}  // namespace app
