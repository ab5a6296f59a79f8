#pragma once
/// Private to the window back end: the state behind `Window`, with the windowing-library types.
/// Only the back end's .cpp files include this header.
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/window/frame_target.h"
#include "engine/window/window.h"

namespace eng::window {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string driver;
    std::string renderer;
    bool offscreen = false;
    FrameTarget frame;
    std::vector<Event> events;
    /// Sees every raw event before it is translated (the overlay's input feed).
    std::function<void(const SDL_Event&)> raw_event_hook;
};

}  // namespace eng::window
