#pragma once
// The command line of `woldkeep`.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::string content_dir;       // default: the repository's content/
    std::string scene;             // default: the first scene of the build list
    std::string data_dir;          // default: the user's data folder
    std::optional<int> frames;     // stop after this many frames
    std::optional<double> seconds; // stop after this many game seconds
    std::optional<double> minutes; // stop after this many game minutes
    std::uint64_t seed = 1;
    std::string screenshot;        // render offscreen and write the last frame here (window builds)
    int width = 540;               // window size in screen units (a portrait phone's shape)
    int height = 960;
    bool verbose = false;
    bool autoplay = false;         // the bot plays through the touchscreen
    std::string report;            // write the run's progression report (JSON) here
    std::string plot;              // write the counters over game time (SVG) here
    bool reset = false;            // start a new farm: remove the save and the preference store first
    std::vector<std::string> overrides;  // FILE:JSON.PATH=VALUE, applied to the content in order (--set)
    std::string record;            // write the run's input and a state hash per game minute here
    std::string replay;            // play a record back, checking every minute's hash
    bool validate = false;         // `woldkeep validate`: check the content folder and stop
    bool skip_splash = false;      // start at the second scene of the build list (the level flow)
    bool touch_visualizer = false; // show touches (for recordings)
};

/// Parses the command line. Returns an exit code when the program should stop now (help shown, or
/// a bad flag reported), nothing when it should run.
std::optional<int> parse_options(int argc, char** argv, Options& out);

/// What is wrong with a combination of options that parse one by one (an output file in a folder
/// that does not exist, a report without a run that makes one), or an empty string.
std::string check_options(const Options& options);

/// Exit code of a bad combination of options.
inline constexpr int exit_bad_options = 4;

}  // namespace app
