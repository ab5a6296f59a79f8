/*
 * Keeps the chosen folder path and whether it has been created. Both are settled lazily by the
 * getter, so setting a path touches no file and its errors appear on the next read.
 */
#include "engine/platform/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/platform/files.h"
#include "engine/platform/static_registry.h"

namespace eng {
namespace {

struct State {
    std::string path;  // empty: the default, resolved on next use
    bool created = false;
};

State& state() {
    static State s = [] {
        static_registry::add([] { state() = State{}; });
        return State{};
    }();
    return s;
}

// An unset or empty HOME falls back to the user database, then to the working directory.
std::string home_folder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return ".";
}

}  // namespace

std::string default_persistent_data_path() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return files::join(xdg, "woldkeep");
    }
    return files::join(home_folder(), ".local/share/woldkeep");
}

const std::string& persistent_data_path() {
    State& s = state();
    if (s.path.empty()) s.path = default_persistent_data_path();
    if (!s.created) {
        files::create_folders(s.path);
        // Set only after creation succeeded, so a call that threw is tried again next time.
        s.created = true;
    }
    return s.path;
}

void set_persistent_data_path(std::string path) {
    State& s = state();
    s.path = std::move(path);
    s.created = false;
}

}  // namespace eng
