#pragma once
// The command line of `woldkeep`.
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::string content_dir;       // default: the repository's content/
    std::string scene;             // default: the first scene of the build list
    std::string data_dir;          // default: the user's data folder
    std::optional<int> frames;     // stop after this many frames
    std::optional<double> seconds; // stop after this many game seconds
    std::uint64_t seed = 1;
    std::string screenshot;        // render offscreen and write the last frame here (window builds)
    int width = 540;               // window size in screen units (a portrait phone's shape)
    int height = 960;
    bool verbose = false;
};

/// Parses the command line. Returns an exit code when the program should stop now (help shown, or
/// a bad flag reported), nothing when it should run.
std::optional<int> parse_options(int argc, char** argv, Options& out);

}  // namespace app
