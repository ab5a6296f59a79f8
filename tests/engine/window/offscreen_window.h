#pragma once
// The window every rendering test draws into: offscreen, so the tests need no display. When no
// OpenGL 3.3 context can be had the test fails with the back end's reasons, never skips.
#include <link.h>

#include <cstring>
#include <memory>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "engine/window/error.h"
#include "engine/window/scene_view.h"
#include "engine/window/window.h"

namespace wk_test {

/// Keeps the loaded DRI driver (Mesa's llvmpipe) in memory until the process ends. The driver is
/// unloaded with the last GL context, and the leak checker then no longer sees the driver's own
/// globals, so it reports what they hold as leaked (with unknown frames). Pinned, it stays visible.
inline void keep_gl_driver_loaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "_dri.so") != nullptr) {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

inline std::unique_ptr<eng::window::Window> open_offscreen_window(int width = 320,
                                                                  int height = 240) {
    try {
        auto window = std::make_unique<eng::window::Window>(eng::window::WindowSettings{
            .title = "test",
            .width = width,
            .height = height,
            .resizable = false,
            .mode = eng::window::WindowMode::offscreen,
        });
        keep_gl_driver_loaded();
        return window;
    } catch (const eng::window::Error& error) {
        ADD_FAILURE() << "no offscreen OpenGL 3.3 core context: " << error.what()
                      << " (rendering tests need Mesa's EGL with llvmpipe, or an X server)";
        return nullptr;
    }
}

/// A scene view of `world` in an offscreen window (no sound); null, with the failure added, when no
/// OpenGL context can be had.
inline std::unique_ptr<eng::window::SceneView> open_offscreen_scene_view(eng::World& world, int width, int height) {
    try {
        auto view = std::make_unique<eng::window::SceneView>(
            world, eng::window::SceneViewSettings{.window = {.title = "test",
                                                             .width = width,
                                                             .height = height,
                                                             .resizable = false,
                                                             .mode = eng::window::WindowMode::offscreen},
                                                  .sound = false});
        keep_gl_driver_loaded();
        return view;
    } catch (const eng::window::Error& e) {
        ADD_FAILURE() << "no offscreen OpenGL window: " << e.what();
        return nullptr;
    }
}

}  // namespace wk_test
