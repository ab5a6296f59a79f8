/*
 * Picks the content folder from the options, the environment or a built-in default, and loads it
 * after checking for its project file.
 */
#include "app/content_loading.h"

#include <cstdlib>
#include <filesystem>

#include "engine/data/asset_database.h"

#ifndef WK_CONTENT_DIR
// Applies only when the build does not define the path itself.
#define WK_CONTENT_DIR "content"
#endif

namespace app {

namespace fs = std::filesystem;

std::string ContentFolder(const Options& o) {
    if (!o.content_dir.empty()) return o.content_dir;
    if (const char* env = std::getenv("WOLDKEEP_CONTENT")) return env;
    return WK_CONTENT_DIR;
}

void LoadContent(eng::AssetDatabase& assets, const std::string& folder,
                 const std::vector<eng::DataOverride>& overrides) {
    std::error_code ec;
    // A path that is not a directory skips this check and goes on to load_folder.
    if (fs::is_directory(folder, ec) && !fs::exists(fs::path(folder) / "project.json", ec))
        throw eng::DataError((fs::path(folder) / "project.json").string(), "$",
                             "missing: a content folder needs its project.json (layers and the build list of scenes)");
    assets.load_folder(folder, overrides);
}

}  // namespace app
