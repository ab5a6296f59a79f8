#pragma once
// The game run as from its command line ("woldkeep ARGS..."), in this process, with what it printed.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/options.h"

namespace test_support {

struct CommandOutcome {
    int code;
    std::string out, err;
};

/// Parses `args` as the command line would and runs the game; the exit code and its output.
inline CommandOutcome run_command(std::vector<std::string> args) {
    args.insert(args.begin(), "woldkeep");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    app::Options o;
    std::optional<int> code = app::parse_options(static_cast<int>(argv.size()), argv.data(), o);
    if (!code) code = app::run(o);
    return {*code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
}

}  // namespace test_support
