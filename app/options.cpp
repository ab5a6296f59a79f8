#include "app/options.h"

#include <CLI/CLI.hpp>

namespace app {

std::optional<int> parse_options(int argc, char** argv, Options& out) {
    CLI::App cli{"Woldkeep: a sheep-farm idle-arcade game, and its headless simulator."};
    cli.add_flag("--headless", out.headless, "Run without a window, as fast as the machine allows");
    cli.add_option("--content", out.content_dir, "Folder of the game's data files")->check(CLI::ExistingDirectory);
    cli.add_option("--scene", out.scene, "Scene to start (default: the first of the build list)");
    cli.add_option("--data-dir", out.data_dir, "Folder for the save file and preferences");
    cli.add_option("--frames", out.frames, "Stop after this many frames")->check(CLI::Range(1.0, 1.0e9));
    cli.add_option("--seconds", out.seconds, "Stop after this many game seconds")->check(CLI::Range(1.0, 1.0e9));
    cli.add_option("--seed", out.seed, "Seed of the random numbers");
    cli.add_option("--screenshot", out.screenshot,
                   "Render --frames frames (default 1) offscreen and save the last as a PNG");
    cli.add_option("--width", out.width, "Window width")->check(CLI::Range(64, 8192));
    cli.add_option("--height", out.height, "Window height")->check(CLI::Range(64, 8192));
    cli.add_flag("-v,--verbose", out.verbose, "Log information lines too");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    return std::nullopt;
}

}  // namespace app
