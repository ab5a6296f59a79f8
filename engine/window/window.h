#pragma once
/// An operating-system window with an OpenGL 3.3 core context, or an offscreen stand-in for it,
/// and the plain event list it reports. Frames are drawn into the window's frame target (an
/// off-screen framebuffer of the drawable size); `present` copies it to the screen, and the last
/// frame stays readable there until the next frame begins (see screenshot.h).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/window/window_event.h"

namespace eng::window {

class FrameTarget;

/// Where the window's pixels go.
enum class WindowMode : std::uint8_t {
    /// On screen when a display is available, offscreen otherwise (or if on-screen fails).
    automatic,
    /// On screen; fails when there is no display.
    visible,
    /// Never shown: the offscreen video driver, else a hidden window of the default driver.
    offscreen,
};

/// How to open a window.
struct WindowSettings {
    std::string title = "window";
    /// Requested size in screen units (the drawable may be larger on high-density screens).
    int width = 1280;
    int height = 720;
    bool resizable = true;
    WindowMode mode = WindowMode::automatic;
};

/// The one window of the process (a second one while the first lives is refused). Vsync is off:
/// the caller paces frames. Creating it makes its GL context current on the calling thread; every
/// other back-end object (renderer, overlay, capture) is used on that thread while it lives, and
/// destroyed before it.
class Window {
public:
    /// Opens the window; throws `Error` naming every driver tried and why it failed.
    explicit Window(const WindowSettings& settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Reads every pending event of the operating system: the overlay (if any) sees each one
    /// first; the returned list holds this pump's events in arrival order and is valid until the
    /// next pump. Synthetic mouse events made from touches are not reported (the touches are).
    const std::vector<Event>& pump_events();

    /// The size of the drawable surface in pixels (what frames are rendered at).
    glm::ivec2 drawable_size() const;

    /// True when nothing is shown on a screen (offscreen driver or hidden window).
    bool is_offscreen() const;

    /// Name of the video driver in use ("x11", "wayland", "offscreen", ...).
    std::string_view video_driver() const;

    /// The GL renderer string of the context (for logs).
    std::string_view gl_renderer() const;

    /// Shows the frame drawn into the frame target and swaps buffers. The frame target keeps the
    /// frame's pixels afterwards.
    void present();

    /// The frame target every draw goes to; used by the renderer, the overlay and frame capture.
    FrameTarget& frame_target();
    const FrameTarget& frame_target() const;

    /// The back end's own state; opaque to callers.
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng::window
