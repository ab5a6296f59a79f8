// The UI model, cameras, renderer state and audio run headless: this executable links only the
// engine libraries below the window back end, so none of the drawing or sound libraries may be
// loaded into it.
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(Linkage, HeadlessEngineLoadsNoWindowGraphicsOrSoundLibrary) {
    std::vector<std::string> loaded;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name) static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &loaded);
    ASSERT_FALSE(loaded.empty());
    for (const std::string& lib : loaded)
        for (const char* banned : {"libSDL2", "libGL", "libEGL", "libepoxy", "libimgui"})
            EXPECT_EQ(lib.find(banned), std::string::npos) << lib;
}

}  // namespace
