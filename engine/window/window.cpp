/*
 * Opens the single SDL window with its OpenGL 3.3 core context, pumps its events and presents its
 * frames. The constructor asks plan for an ordered list of attempts and runs try_open on each
 * until one succeeds; a failed attempt cleans up after itself, so the next starts afresh. Drawing
 * goes to a frame target owned by the window, which present copies to the screen when there is
 * one.
 */
#include "engine/window/window.h"

#include <cstdlib>

#include <epoxy/gl.h>
#include <fmt/format.h>

#include "engine/platform/log.h"
#include "engine/window/error.h"
#include "engine/window/sdl_events.h"
#include "engine/window/window_impl.h"

namespace eng::window {
namespace {

// Set at the end of a successful construction and cleared by the destructor; a constructor that
// throws leaves it as it was.
bool window_open = false;

/// One way of getting a GL context: a video driver (null: the library's choice) and visibility.
struct Attempt {
    const char* driver;
    bool hidden;
};

bool has_display() {
    // A variable that is set but empty counts as no display.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

std::vector<Attempt> plan(WindowMode mode) {
    switch (mode) {
        case WindowMode::visible: return {{nullptr, false}};
        case WindowMode::offscreen:
            // A hidden window needs a display; without one the offscreen driver is the only way.
            if (has_display()) {
                // The offscreen driver goes first even with a display; the hidden window on the
                // default driver is the fallback.
                return {{"offscreen", true}, {nullptr, true}};
            }
            return {{"offscreen", true}};
        case WindowMode::automatic: break;
    }
    // A driver named in the environment is tried even without a display variable, as the null
    // attempt leaves the choice to SDL, which reads this variable.
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (requested != nullptr && *requested != '\0') {
        return {{nullptr, false}, {"offscreen", true}};
    }
    if (!has_display()) {
        return {{"offscreen", true}};
    }
    return {{nullptr, false}, {"offscreen", true}};
}

void set_gl_attributes() {
    // SDL applies these when the window and context are created, so they must be set after video
    // starts and before SDL_CreateWindow. The reset clears values left by earlier use.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

/// Closes whatever `try_open` got as far as opening.
void close(Window::Impl& impl) {
    // The frame's GL objects go while the context still exists, then the context, then its window.
    // This also runs for attempts that made no context, so release has to accept a target holding
    // nothing.
    impl.frame.release();
    if (impl.context != nullptr) {
        SDL_GL_DeleteContext(impl.context);
        impl.context = nullptr;
    }
    if (impl.window != nullptr) {
        SDL_DestroyWindow(impl.window);
        impl.window = nullptr;
    }
    // Balances the one successful SDL_InitSubSystem in try_open, so close must run once per opened
    // attempt.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

/// Opens window and context with one attempt; returns the reason on failure (and leaves nothing
/// open).
std::string try_open(Window::Impl& impl, const WindowSettings& settings, Attempt attempt,
                     bool visible_only) {
    const std::string label = attempt.driver != nullptr ? attempt.driver : "default";
    if (attempt.driver != nullptr) {
        // Override priority is needed because SDL_VIDEODRIVER in the environment beats a hint of
        // lower priority.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, attempt.driver, SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::string reason = fmt::format("video driver '{}': {}", label, SDL_GetError());
        // Video did not start, so close would quit a subsystem this attempt does not hold; only
        // the hint is undone.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        return reason;
    }
    set_gl_attributes();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= attempt.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (settings.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    impl.driver = driver != nullptr ? driver : label;
    // SDL may itself settle on a driver that shows nothing. For a window that must be visible this
    // is a failure, unless the environment named that very driver, as with SDL_VIDEODRIVER=dummy.
    if (visible_only && (impl.driver == "offscreen" || impl.driver == "dummy")) {
        const char* requested = std::getenv("SDL_VIDEODRIVER");
        if (requested == nullptr || impl.driver != requested) {
            std::string reason =
                fmt::format("no display: the default video driver is '{}'", impl.driver);
            close(impl);
            return reason;
        }
    }
    impl.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    // The SDL error text is copied in here before close runs, since its SDL calls may replace the
    // message.
    std::string reason;
    if (impl.window == nullptr) {
        reason = fmt::format("video driver '{}': no window: {}", impl.driver, SDL_GetError());
    } else if ((impl.context = SDL_GL_CreateContext(impl.window)) == nullptr) {
        reason = fmt::format("video driver '{}': no OpenGL 3.3 core context: {}", impl.driver,
                             SDL_GetError());
    } else if (epoxy_gl_version() < 33) {
        // The version is encoded as major times 10 plus minor, so 21 prints as 2.1.
        reason = fmt::format("video driver '{}': OpenGL {}.{} is below 3.3", impl.driver,
                             epoxy_gl_version() / 10, epoxy_gl_version() % 10);
    }
    if (!reason.empty()) {
        close(impl);
        return reason;
    }
    SDL_GL_MakeCurrent(impl.window, impl.context);
    // Asks for swaps that do not wait for the display's refresh, so present should not be counted
    // on to pace the main loop.
    SDL_GL_SetSwapInterval(0);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    impl.renderer = renderer != nullptr ? renderer : "unknown";
    // A hidden window on an ordinary driver counts as offscreen too, which makes present skip the
    // copy.
    impl.offscreen = attempt.hidden || impl.driver == "offscreen";
    return {};
}

}  // namespace

Window::Window(const WindowSettings& settings) : impl_(std::make_unique<Impl>()) {
    // Both refusals come before SDL is touched, so throwing here leaves nothing to undo.
    if (window_open) {
        throw Error("window: a window is already open; the back end supports one at a time");
    }
    if (settings.width <= 0 || settings.height <= 0) {
        throw Error(fmt::format("window: refused size {} x {}", settings.width, settings.height));
    }
    // Tells SDL that the program supplies its own main; it has to precede the first SDL
    // initialisation.
    SDL_SetMainReady();
    std::string reasons;
    for (const Attempt& attempt : plan(settings.mode)) {
        const std::string reason =
            try_open(*impl_, settings, attempt, settings.mode == WindowMode::visible);
        if (reason.empty()) {
            break;
        }
        // Failures are joined with "; " so the final error explains every attempt, not just the
        // last.
        reasons += (reasons.empty() ? "" : "; ") + reason;
    }
    if (impl_->context == nullptr) {
        if (!has_display()) {
            reasons += "; no display (DISPLAY, WAYLAND_DISPLAY) for an on-screen or hidden window";
        }
        throw Error("window: cannot open an OpenGL 3.3 core window (" + reasons + ")");
    }
    // The destructor does not run when a constructor throws, so the open window and context must
    // be closed here.
    try {
        impl_->frame.resize(drawable_size());
    } catch (...) {
        close(*impl_);
        throw;
    }
    window_open = true;
    log::info(fmt::format("[window] {} x {} pixels, driver '{}'{}, {}", drawable_size().x,
                          drawable_size().y, impl_->driver, impl_->offscreen ? " (offscreen)" : "",
                          impl_->renderer));
}

Window::~Window() {
    close(*impl_);
    window_open = false;
}

const std::vector<Event>& Window::pump_events() {
    // The list is reused, so the returned reference shows new contents after the next call.
    impl_->events.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // The hook sees each SDL event before translation, including those that may yield no
        // engine event.
        if (impl_->raw_event_hook) {
            impl_->raw_event_hook(event);
        }
        EventContext context;
        // Sizes are read afresh for every event, so one that follows a resize uses the current
        // values. Window and drawable size can differ on a high-DPI display, for example 800 units
        // against 1600 pixels.
        context.window_id = SDL_GetWindowID(impl_->window);
        SDL_GetWindowSize(impl_->window, &context.window_size.x, &context.window_size.y);
        context.drawable_size = drawable_size();
        translate_event(event, context, impl_->events);
    }
    return impl_->events;
}

glm::ivec2 Window::drawable_size() const {
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(impl_->window, &size.x, &size.y);
    return size;
}

bool Window::is_offscreen() const { return impl_->offscreen; }

std::string_view Window::video_driver() const { return impl_->driver; }

std::string_view Window::gl_renderer() const { return impl_->renderer; }

void Window::present() {
    // Offscreen the picture stays in the frame target alone; the swap below still takes place.
    if (!impl_->offscreen) {
        impl_->frame.blit_to_screen(drawable_size());
    }
    SDL_GL_SwapWindow(impl_->window);
}

FrameTarget& Window::frame_target() { return impl_->frame; }

const FrameTarget& Window::frame_target() const { return impl_->frame; }

}  // namespace eng::window
