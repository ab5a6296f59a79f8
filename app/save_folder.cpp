#include "app/save_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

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
    if (!fs::is_directory(folder)) {
        if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
        return "cannot use the data folder " + folder + ": " + ec.message();
    }
    // A file made and removed again: the only sure test that saves can be written there.
    std::string probe = (fs::path(folder) / ".woldkeep-probe-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return "cannot use the data folder " + folder + ": " + std::strerror(errno) + " (nothing could be saved)";
    ::close(fd);
    ::unlink(probe.c_str());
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

std::set<std::string> SetAsideFiles(const std::string& folder) {
    std::set<std::string> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos) found.insert(entry.path().string());
    }
    return found;
}

Tarnwick::SaveSystem::Save* SceneSaveStore() {
    auto* loader = Tarnwick::Utils::SingletonSOLoader::Instance();
    const auto* table = loader ? loader->singletonSOTable.get() : nullptr;
    if (table == nullptr) return nullptr;
    for (const auto& entry : table->singletonSOs)
        if (dynamic_cast<const Tarnwick::SaveSystem::Save*>(entry.get())) return Tarnwick::SaveSystem::Save::Instance();
    return nullptr;
}

std::string SaveWriteError(const Tarnwick::SaveSystem::Save* store) {
    const auto* file_store = dynamic_cast<const Tarnwick::SaveSystem::JsonBinarySaveSystem*>(store);
    return file_store ? file_store->LastWriteError() : std::string();
}

}  // namespace app
