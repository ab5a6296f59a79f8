#pragma once
/// The persistent data folder: where saves and preferences live between runs.
#include <string>

namespace eng {

/// The folder's path, created (with its parents) on the first call after start or after a change.
/// Default: `$XDG_DATA_HOME/woldkeep` when that variable holds an absolute path, otherwise
/// `$HOME/.local/share/woldkeep`. Throws `files::FileError` when the folder cannot be created.
const std::string& persistent_data_path();

/// Uses `path` from now on (the app's `--data-dir`). An empty path restores the default. Stores
/// that already loaded their files keep them until they are reset.
void set_persistent_data_path(std::string path);

/// The default path, from the environment as it is now (not created).
std::string default_persistent_data_path();

}  // namespace eng
