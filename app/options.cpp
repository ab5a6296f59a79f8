/*
 * Turns the command line into an Options value in three stages: the parser checks each flag by
 * itself, then flags given an empty value are refused, then combinations that cannot go together.
 * The validate subcommand leaves after the first stage. The checks after parsing hand back their
 * problem as text, with an empty string for none, and parse_options prints it and turns it into an
 * exit code. The empty-value check has to come before check_options, which takes an empty string
 * to mean that a flag was not given.
 */
#include "app/options.h"

#include <cmath>
#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>

namespace app {
namespace {

namespace fs = std::filesystem;

// An output file must name a file in a folder that exists.
std::string check_output(const std::string& flag, const std::string& path) {
    // A flag that was not given leaves its path empty, and that passes.
    if (path.empty()) return {};
    const fs::path p(path);
    std::error_code ec;
    if (fs::is_directory(p, ec)) return flag + " " + path + ": is a folder, not a file";
    // A bare name such as report.json has an empty parent path, which means the current folder;
    // is_directory would answer no for the empty path itself and the name would be refused.
    const fs::path parent = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    if (!fs::is_directory(parent, ec)) return flag + " " + path + ": the folder " + parent.string() + " does not exist";
    return {};
}

// Overrides are checked against the content when it loads: a bad one exits 2, like broken content.
void add_set_option(CLI::App& cli, Options& out) {
    // Every --set takes exactly one value. Without allow_extra_args(false) a list option goes on
    // taking the words after it, so a following subcommand could be swallowed as another override.
    cli.add_option("--set", out.overrides,
                   "Override one value of one content file for this run: FILE:JSON.PATH=VALUE, FILE relative to "
                   "the content folder (repeatable)")
        ->take_all()
        ->allow_extra_args(false)
        ->type_name("FILE:PATH=VALUE");
}

// A count of time must be a finite number: NaN passes every range comparison.
const CLI::Validator finite_number(
    [](const std::string& text) -> std::string {
        double value = 0;
        if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value)) return "not a finite number: " + text;
        return {};
    },
    "FINITE");

// Flags that name a file or folder and were given an empty value: an unset shell variable, most
// likely. An empty --data-dir would otherwise play (and --reset) the player's own farm.
std::string check_empty_values(const CLI::App& cli) {
    for (const char* flag : {"--content", "--scene", "--data-dir", "--report", "--plot", "--screenshot",
                             "--record", "--replay"}) {
        // get_option throws for a name the parser does not know, so a flag in this list must also
        // be registered in parse_options.
        const CLI::Option* option = cli.get_option(flag);
        // Once parsed, a flag left out and a flag given "" both leave an empty string in Options;
        // only the option's own count tells them apart.
        if (option->count() == 0) continue;
        for (const std::string& value : option->results())
            if (value.empty()) return std::string(flag) + " was given an empty value";
    }
    return {};
}

// One of --frames, --seconds and --minutes, each a positive finite count.
std::string check_run_length(const Options& o) {
    if (o.frames && o.minutes) return "--frames and --minutes both give the run's length: give one of them";
    if (o.frames && o.seconds) return "--frames and --seconds both give the run's length: give one of them";
    if (o.minutes && o.seconds) return "--minutes and --seconds both give the run's length: give one of them";
    // Tested here as well as in the parser, since check_options can be called on Options that no
    // parser filled. The negated form refuses NaN, and isfinite refuses infinity, which would pass
    // the comparison with 0.
    if (o.minutes && !(std::isfinite(*o.minutes) && *o.minutes > 0))
        return "--minutes must be a positive number of game minutes";
    if (o.seconds && !(std::isfinite(*o.seconds) && *o.seconds > 0))
        return "--seconds must be a positive number of seconds";
    return {};
}

}  // namespace

// Parsing writes straight into `out`, so a field whose flag is absent keeps the default the caller
// passed in.
std::optional<int> parse_options(int argc, char** argv, Options& out) {
    CLI::App cli{"Woldkeep: a sheep-farm idle-arcade game, and its headless simulator."};
    cli.add_flag("--headless", out.headless, "Run without a window, as fast as the machine allows");
    cli.add_option("--content", out.content_dir, "Folder of the game's data files")->check(CLI::ExistingDirectory);
    cli.add_option("--scene", out.scene, "Scene to start (default: the first of the build list)");
    cli.add_option("--data-dir", out.data_dir, "Folder for the save file and preferences");
    cli.add_option("--frames", out.frames, "Stop after this many frames")->check(CLI::Range(1.0, 1.0e9));
    cli.add_option("--seconds", out.seconds, "Stop after this many game seconds")
        ->check(finite_number)
        ->check(CLI::Range(1.0, 1.0e9));
    cli.add_option("--minutes", out.minutes, "Stop after this many game minutes")
        ->check(finite_number)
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
    cli.add_option("--record", out.record,
                   "Write the run's input (with its frames) and a state hash per game minute to this file");
    cli.add_option(
           "--replay", out.replay,
           "Play a record back headless (its seed, scene, content and starting farm); stop at the first "
           "game minute whose state differs")
        ->check(CLI::ExistingFile);
    cli.add_flag("--skip-splash", out.skip_splash, "Start at the level flow, past the splash screen");
    cli.add_flag("--touch-visualizer", out.touch_visualizer,
                 "Draw a circle under every touch and a hand that follows the pointer while shift is held");
    cli.add_flag("--reset", out.reset, "Start a new farm: remove the save file and preferences of the data folder");
    add_set_option(cli, out);
    CLI::App* validate = cli.add_subcommand(
        "validate",
        "Check every content file against what the game needs; list each problem on its own line (exit 2)");
    // Both --content flags fill the same field, so the folder may be named before or after the
    // word validate.
    validate->add_option("--content", out.content_dir, "Folder of the game's data files")
        ->check(CLI::ExistingDirectory);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives here as a ParseError; exit prints the help or the error
        // and returns the matching code, 0 for help.
        return cli.exit(e);
    }
    out.validate = cli.got_subcommand(validate);
    // Validation plays nothing, so the checks on how a run's options combine are skipped.
    if (out.validate) return std::nullopt;
    if (const std::string problem = check_empty_values(cli); !problem.empty()) {
        std::cerr << "woldkeep: " << problem << "\n";
        return exit_bad_options;
    }
    if (const std::string problem = check_options(out); !problem.empty()) {
        std::cerr << "woldkeep: " << problem << "\n";
        return exit_bad_options;
    }
    return std::nullopt;
}

// Returns the first problem found, so a command line with several is reported one at a time.
std::string check_options(const Options& o) {
    if (std::string p = check_run_length(o); !p.empty()) return p;
    if (std::string p = check_output("--report", o.report); !p.empty()) return p;
    if (std::string p = check_output("--plot", o.plot); !p.empty()) return p;
    if (std::string p = check_output("--record", o.record); !p.empty()) return p;
    if (!o.record.empty() && !o.replay.empty()) return "--record and --replay contradict: give one of them";
    // --data-dir, --report and --plot are not in this list and may accompany a replay.
    if (!o.replay.empty() &&
        (o.autoplay || o.reset || !o.screenshot.empty() || !o.scene.empty() || !o.content_dir.empty()))
        return "--replay plays the record's own scene, content, farm and input: it takes no --autoplay, "
               "--reset, "
               "--scene, --content or --screenshot";
    if (!o.record.empty() && !o.screenshot.empty())
        return "--record records a played run; it does not go with --screenshot";
    if (!o.overrides.empty() && (!o.record.empty() || !o.replay.empty()))
        return "--set does not go with --record or --replay: a record replays the content folder as it is";
    if (!o.screenshot.empty() && o.headless)
        return "--headless and --screenshot contradict: a screenshot is rendered offscreen, without a "
               "window; drop --headless";
    if (!o.screenshot.empty() && (!o.report.empty() || !o.plot.empty()))
        return "--report and --plot describe a played run; they do not go with --screenshot";
    if (!o.data_dir.empty()) {
        std::error_code ec;
        // A folder that does not exist yet passes; only an existing path that is no folder is
        // refused. The error_code overloads keep a failed lookup from throwing.
        if (fs::exists(o.data_dir, ec) && !fs::is_directory(o.data_dir, ec))
            return "--data-dir " + o.data_dir + ": is a file, not a folder";
    }
    return {};
}

}  // namespace app
