/*
 * Checks what the program reports about its own build and system, and that process-wide settings
 * go back to their defaults.
 */
#include "engine/platform/app_info.h"

#include <gtest/gtest.h>

#include "engine/platform/culture.h"
#include "engine/platform/static_registry.h"

namespace {

namespace app = eng::app_info;

TEST(AppInfo, VersionAndPlatformOfThisBuild) {
    EXPECT_EQ(app::version(), WK_VERSION);
    EXPECT_FALSE(app::version().empty());
    EXPECT_EQ(app::current_platform(), app::Platform::linux_desktop);
    EXPECT_EQ(app::platform_name(app::current_platform()), "LinuxDesktop");
    EXPECT_FALSE(app::is_editor());
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(app::os_description().rfind("Linux ", 0), 0u) << app::os_description();
}

TEST(AppInfo, SettingsReturnToTheirDefaultsAfterATest) {
    EXPECT_EQ(app::target_frame_rate(), 30);
    app::set_target_frame_rate(60);
    eng::text::set_current_culture(eng::text::Culture::decimal_comma());
    EXPECT_EQ(app::target_frame_rate(), 60);
    // One call resets both the frame rate and the culture, though they belong to different
    // modules.
    eng::static_registry::reset_all();
    EXPECT_EQ(app::target_frame_rate(), 30);
    EXPECT_EQ(eng::text::current_culture().decimal_separator, ".");
}

}  // namespace
