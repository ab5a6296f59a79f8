/*
 * Checks how the folder for persistent data is chosen and created. The default comes from
 * XDG_DATA_HOME or else HOME, so the tests change these variables for one scope at a time. Setting
 * a path does not touch the disk; asking for it creates the folder or throws.
 */
#include "engine/platform/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/files.h"
#include "engine/platform/static_registry.h"
#include "support/temp_folder.h"

namespace {

using test_support::TempFolder;

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The comma puts both assignments under the if. The value is copied because a later setenv
        // may invalidate the pointer from getenv.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        // The flag keeps a variable that was unset apart from one that was set but empty.
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(DataFolder, DefaultFollowsXdgDataHomeThenHome) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(eng::default_persistent_data_path(), "/xdg/data/woldkeep");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        EXPECT_EQ(eng::default_persistent_data_path(), "/home/player/.local/share/woldkeep");
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(eng::default_persistent_data_path(), "/home/player/.local/share/woldkeep");
}

TEST(DataFolder, SetPathIsCreatedOnFirstUseAndResetRestoresTheDefault) {
    TempFolder dir;
    const std::string chosen = dir.file("saves/slot");
    eng::set_persistent_data_path(chosen);
    EXPECT_FALSE(eng::files::folder_exists(chosen));
    EXPECT_EQ(eng::persistent_data_path(), chosen);
    EXPECT_TRUE(eng::files::folder_exists(chosen));

    // Reset must not touch the disk: only check the path it would use.
    ScopedEnv xdg("XDG_DATA_HOME", dir.path().c_str());
    eng::static_registry::reset_all();
    EXPECT_EQ(eng::persistent_data_path(), dir.file("woldkeep"));
}

TEST(DataFolder, UncreatableFolderThrowsWithItsPath) {
    TempFolder dir;
    // A plain file stands where the parent folder would have to be, so creation cannot succeed.
    eng::files::write_all_text(dir.file("file"), "x");
    eng::set_persistent_data_path(dir.file("file/sub"));
    try {
        eng::persistent_data_path();
        FAIL();
    } catch (const eng::files::FileError& e) {
        EXPECT_NE(std::string(e.what()).find("file/sub"), std::string::npos) << e.what();
    }
}

}  // namespace
