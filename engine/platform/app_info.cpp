/*
 * Answers questions about the build and the system it runs on, and holds one mutable setting, the
 * target frame rate. That setting lives in a function-local static whose first use also registers
 * a callback that puts the default of 30 back.
 */
#include "engine/platform/app_info.h"

#include <sys/utsname.h>

#include "engine/platform/static_registry.h"

#ifndef WK_VERSION
#error "WK_VERSION must be defined by the build"
#endif

namespace eng::app_info {
namespace {
constexpr int default_frame_rate = 30;

int& frame_rate() {
    static int rate = [] {
        static_registry::add([] { frame_rate() = default_frame_rate; });
        return default_frame_rate;
    }();
    return rate;
}
}  // namespace

std::string_view version() { return WK_VERSION; }

std::string_view platform_name(Platform platform) {
    switch (platform) {
        case Platform::linux_desktop: return "LinuxDesktop";
        case Platform::windows: return "Windows";
        case Platform::macos: return "macOS";
        case Platform::android: return "Android";
        case Platform::ios: return "iOS";
        case Platform::editor: return "Editor";
    }
    // Reached only by a value that is no enumerator, such as one made by a cast.
    return "Unknown";
}

std::string os_description() {
    utsname u{};
    if (::uname(&u) != 0) return "Unknown operating system";
    return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

int target_frame_rate() { return frame_rate(); }
void set_target_frame_rate(int frames_per_second) { frame_rate() = frames_per_second; }

}  // namespace eng::app_info
