#pragma once
/// What the application is and where it runs: version, platform, operating system, frame rate.
#include <cstdint>
#include <string>
#include <string_view>

namespace eng::app_info {

/// The platforms the application can be built for.
enum class Platform : std::uint8_t { linux_desktop, windows, macos, android, ios, editor };

/// The application's version string, such as "0.1.0" (set by the build).
std::string_view version();

/// The platform this build runs on, fixed when it is compiled (`editor` when built with
/// WK_EDITOR defined).
constexpr Platform current_platform() {
#if defined(WK_EDITOR)
    return Platform::editor;
#elif defined(__ANDROID__)
    return Platform::android;
#elif defined(__APPLE__) && defined(WK_IOS)
    return Platform::ios;
#elif defined(__APPLE__)
    return Platform::macos;
#elif defined(_WIN32)
    return Platform::windows;
#else
    return Platform::linux_desktop;
#endif
}

/// "LinuxDesktop", "Windows", "macOS", "Android", "iOS" or "Editor".
std::string_view platform_name(Platform platform);

/// True in the editor; false when the game itself runs (always, in this engine's players).
constexpr bool is_editor() { return current_platform() == Platform::editor; }

/// A readable description of the operating system, such as "Linux 6.1.0-18-amd64 x86_64".
std::string os_description();

/// Frames per second the clock aims for; 30 by default (and after each test). Zero or below
/// means no target: the clock runs as fast as it can.
int target_frame_rate();
/// Sets the target frame rate.
void set_target_frame_rate(int frames_per_second);

}  // namespace eng::app_info
