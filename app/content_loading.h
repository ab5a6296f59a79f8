#pragma once
// Loading the content folder of a run: where it is, that it is a content folder at all, and every
// file in it.
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/data/data_override.h"

namespace eng {
class AssetDatabase;
}

namespace app {

/// `--content`, else `$WOLDKEEP_CONTENT`, else the repository's content/.
std::string ContentFolder(const Options& options);

/// Loads every data file of `folder`. Throws `eng::DataError` naming the file, the JSON path and
/// the problem; a folder without project.json is refused before anything is read, since every
/// layer and scene a file names comes from it. `overrides` (--set) are applied to the files first.
void LoadContent(eng::AssetDatabase& assets, const std::string& folder,
                 const std::vector<eng::DataOverride>& overrides = {});

}  // namespace app
