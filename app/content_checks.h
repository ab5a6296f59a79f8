#pragma once
// What the game needs of its content beyond what the loader checks (JSON syntax, types, fields
// and references): values in range for the farm to work. A pad has a price above zero, an upgrade
// level costs more than zero, a maximum level lies within its cost table, a cost index names one of
// the upgrade's attributes, an attribute has a table or a formula, a save interval is above zero, a
// curve has keys. `woldkeep validate` lists them with the loader's own complaint; a run refuses to
// start with any of them.
#include <string>
#include <vector>

#include "engine/data/data_override.h"

namespace eng {
class World;
class AssetDatabase;
}  // namespace eng

namespace app {

/// One line per problem, "<file>: <JSON path>: <problem>", for the data files under `folder`.
/// Files that do not parse are skipped here: the loader names them. `overrides` (--set) are applied
/// first, so a value they put in is checked like one of the files; throws eng::OverrideError for
/// one that does not apply.
std::vector<std::string> CheckContentValues(const std::string& folder,
                                            const std::vector<eng::DataOverride>& overrides = {});

/// Every problem of the content folder: the value checks above, then (when the loader refuses the
/// folder) the loader's one line. Empty when the game can play it.
std::vector<std::string> ValidateContent(const std::string& folder);

/// The scenes of project.json's build list and of the levels (`sceneName`) that the loaded content
/// does not have (the player would be led into an empty world), one line each naming the file and
/// the JSON path.
std::vector<std::string> CheckBuildScenes(const eng::World& world, const eng::AssetDatabase& assets,
                                          const std::string& folder);

}  // namespace app
