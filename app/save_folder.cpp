/*
 * Gets the folder a farm is saved in ready, empties it for a new start, and words what the player
 * is told about stores that could not be read or written. SetAsideFiles picks files by the
 * `.corrupt-` mark in their names; SetAsideMessage takes one such path and cuts the name at the
 * same mark to learn which store it was. That message reads the preferences held now, so they must
 * be loaded first. The remaining functions find the scene's save store and ask it for its last
 * write error.
 */
#include "app/save_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/platform/prefs.h"
#include "foundation/singleton_so_loader.h"
#include "foundation/singleton_so_table.h"
#include "persistence/json_binary_save_system.h"
#include "persistence/save.h"

namespace app {

namespace fs = std::filesystem;

std::string PrepareDataFolder(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Judged by what is there now, not by `ec`: a folder that existed before is as good as one
    // just created.
    if (!fs::is_directory(folder)) {
        // Without this, a path that is no directory but left no error would be reported with the
        // text for success.
        if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
        return "cannot use the data folder " + folder + ": " + ec.message();
    }
    // A file made and removed again: the only sure test that saves can be written there.
    std::string probe = (fs::path(folder) / ".woldkeep-probe-XXXXXX").string();
    // mkstemp replaces the six X's in place, so it needs the writable buffer, and the unlink below
    // then removes the name really made.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return "cannot use the data folder " + folder + ": " + std::strerror(errno) + " (nothing could be saved)";
    ::close(fd);
    ::unlink(probe.c_str());
    // A missing file passes, as it can be created later. The status follows links, so a link to a
    // regular file passes too, while a directory of that name is refused.
    for (const std::string& name : {std::string(save_file_name), std::string(eng::prefs::file_name)}) {
        const fs::path file = fs::path(folder) / name;
        const fs::file_status status = fs::status(file, ec);
        if (fs::exists(status) && !fs::is_regular_file(status))
            return "cannot use the data folder " + folder + ": " + file.string() +
                   " is not a regular file (nothing could be saved there)";
    }
    return {};
}

std::string ResetFarm(const std::string& folder) {
    std::string said;
    for (const std::string& name : {std::string(save_file_name), std::string(eng::prefs::file_name)}) {
        // Removing acts on the directory entry: if this is a link, the link goes and its target
        // stays.
        const fs::path file = fs::path(folder) / name;
        std::error_code ec;
        if (!fs::exists(file, ec)) {
            said += "woldkeep: --reset: no " + file.string() + " to remove\n";
        } else if (fs::remove(file, ec)) {
            said += "woldkeep: --reset: removed " + file.string() + "\n";
        } else {
            said += "woldkeep: --reset: could not remove " + file.string() + ": " + ec.message() + "\n";
        }
    }
    return said + "woldkeep: --reset: starting a new farm\n";
}

// Returns full paths in sorted order. A folder that cannot be opened gives an empty set, because
// the iterator then starts at its end.
std::set<std::string> SetAsideFiles(const std::string& folder) {
    std::set<std::string> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos) found.insert(entry.path().string());
    }
    return found;
}

namespace {

// compare stops at the end of `s`, so a key shorter than the prefix simply does not match.
bool starts_with(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

/// "Coins 7, the levels of SalesPrice (1) and SheepQueue (2), the tutorial's progress", or empty.
std::string DescribePreferences() {
    std::vector<std::string> balances, levels, other;
    bool tutorial = false;
    // The first matching test decides, so a `Bank_` key ending in `_Progress` counts as a balance.
    // Each substr length is that of its prefix: 5, 9 and 22, which turns
    // `Tarnwick.Upgrade.LevelSalesPrice` holding 1 into "SalesPrice (1)". Tutorial keys only set a
    // flag, so several of them still give one phrase.
    for (const std::string& key : eng::prefs::keys()) {
        if (starts_with(key, "Bank_")) balances.push_back(key.substr(5) + " " + std::to_string(eng::prefs::get_int(key)));
        else if (starts_with(key, "Currency-")) balances.push_back(key.substr(9) + " " + std::to_string(eng::prefs::get_int(key)));
        else if (starts_with(key, "Tarnwick.Upgrade.Level"))
            levels.push_back(key.substr(22) + " (" + std::to_string(eng::prefs::get_int(key)) + ")");
        else if (starts_with(key, "Tarnwick.Tutorials.") || key.ends_with("_Progress")) tutorial = true;
        else other.push_back(key);
    }
    // Gives "a", "a and b" or "a, b and c". The first item is tested before the last, so a single
    // item gets no "and". The same function joins the items of a group and then the groups.
    auto join = [](const std::vector<std::string>& items) {
        std::string out;
        for (std::size_t i = 0; i < items.size(); ++i)
            out += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
        return out;
    };
    std::vector<std::string> parts;
    if (!balances.empty()) parts.push_back(join(balances));
    if (!levels.empty()) parts.push_back("the level" + std::string(levels.size() > 1 ? "s" : "") + " of " + join(levels));
    if (tutorial) parts.push_back("the tutorial's progress");
    if (!other.empty()) parts.push_back(std::to_string(other.size()) + " other entr" + (other.size() > 1 ? "ies" : "y"));
    return join(parts);
}

}  // namespace

std::string SetAsideMessage(const std::string& folder, const std::string& aside) {
    const std::string name = fs::path(aside).filename().string();
    // `SaveGame.json.corrupt-12` becomes `SaveGame.json`. A name without the mark stays whole, as
    // find then returns npos.
    const std::string original = name.substr(0, name.find(".corrupt-"));
    const std::string path = (fs::path(folder) / original).string();
    std::string said = path + " could not be read; it was kept aside as " + aside + ". ";
    // Any name other than the save file's is described as the preference store.
    if (original == save_file_name) {
        said += "Started anew: the tiles built, the coins paid into pads, the buildings' levels, the colours "
                "unlocked and the play counters. ";
        const std::string kept = DescribePreferences();
        said += kept.empty() ? "Nothing else was stored, so a new farm was started."
                             : "Kept from " + std::string(eng::prefs::file_name) + ": " + kept + ".";
    } else {
        said += "Started anew: the balances of coins and wool, the farm upgrades' levels and the tutorial's "
                "progress. Kept from " + std::string(save_file_name) +
                ": the tiles built, the coins paid into pads, the buildings' levels and the "
                "colours unlocked.";
    }
    return said;
}

Tarnwick::SaveSystem::Save* SceneSaveStore() {
    auto* loader = Tarnwick::Utils::SingletonSOLoader::Instance();
    const auto* table = loader ? loader->singletonSOTable.get() : nullptr;
    if (table == nullptr) return nullptr;
    // Save::Instance() is called only once the table is known to hold a Save; otherwise the answer
    // is null. An empty entry is skipped, since a dynamic_cast of null gives null.
    for (const auto& entry : table->singletonSOs)
        if (dynamic_cast<const Tarnwick::SaveSystem::Save*>(entry.get())) return Tarnwick::SaveSystem::Save::Instance();
    return nullptr;
}

std::string SaveWriteError(const Tarnwick::SaveSystem::Save* store) {
    // The cast gives null both for no store and for a store of another kind, so both end in the
    // empty string.
    const auto* file_store = dynamic_cast<const Tarnwick::SaveSystem::JsonBinarySaveSystem*>(store);
    return file_store ? file_store->LastWriteError() : std::string();
}

}  // namespace app
