#include "app/play_modes.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "app/replay/replay_run.h"
#include "engine/core/world.h"
#include "engine/time/headless_driver.h"

#ifdef WK_HAS_WINDOW
#include "engine/window/error.h"
#include "engine/window/real_time_driver.h"
#include "engine/window/scene_view.h"
#include "engine/window/screenshot.h"
#endif

namespace app {
namespace {

// A variable that is set but empty counts as not set.
bool set(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
}

// Adding 0.5 before the cast rounds to the nearest frame, so a quotient that lands just under a
// whole number does not lose one. At 1/30 s a frame, 2 seconds give 60 frames and half a minute
// gives 900.
int frames_for(const Options& o, double frame_time, int fallback) {
    if (o.frames) return *o.frames;
    if (o.minutes) return static_cast<int>(*o.minutes * 60.0 / frame_time + 0.5);
    if (o.seconds) return static_cast<int>(*o.seconds / frame_time + 0.5);
    return fallback;
}

}  // namespace

// Looks at environment variables only and opens no connection, so play_window can still fail after
// a true result.
bool display_available() { return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER"); }

int play_headless(eng::World& world, const Options& options, const std::string& scene) {
    eng::HeadlessDriver driver(world);
    // The driver's own frame time is used, so a length in game time matches the steps it makes.
    const int frames = frames_for(options, driver.frame_time(), 300);
    driver.step(frames);
    std::cout << "woldkeep: ran scene '" << scene << "' headless for " << frames << " frames ("
              << world.clock().time() << " s of game time, " << world.objects().size() << " objects)\n";
    return 0;
}

#ifdef WK_HAS_WINDOW

namespace {

/// Writes a window session into its record: input pumped between two steps belongs to the next
/// frame, before it is stepped; input given while it steps (the bot's fingers) to that frame.
class SessionRecorder : public eng::window::FrameObserver {
  public:
    // Keeps references to the recording and the world, which must outlive it; `store` may be null
    // and is passed on as it is.
    SessionRecorder(replay::RunRecording& rec, const eng::World& world,
                    const Tarnwick::SaveSystem::Save* store)
        : rec_(rec), world_(world), store_(store) {}
    void before_step(double dt) override {
        rec_.set_pumping(false);
        rec_.step_time(dt);
    }
    void after_step() override {
        rec_.end_frame(world_, store_);
        // Opens the next frame at once, so input that arrives before the next step has a frame to
        // belong to: with frame_count() at 10, it goes under frame 11.
        rec_.begin_frame(world_.clock().frame_count() + 1);
        rec_.set_pumping(true);
    }

  private:
    replay::RunRecording& rec_;
    const eng::World& world_;
    const Tarnwick::SaveSystem::Save* store_;
};

}  // namespace

int play_window(eng::World& world, const Options& options, const std::string& scene,
                replay::RunRecording* recording, const Tarnwick::SaveSystem::Save* store) {
    // Declared outside the try block because the view is needed after it; only a failure to open
    // the window leads to the -1 result.
    std::unique_ptr<eng::window::SceneView> view;
    try {
        view = std::make_unique<eng::window::SceneView>(
            world, eng::window::SceneViewSettings{.window = {.title = "Woldkeep",
                                                             .width = options.width,
                                                             .height = options.height,
                                                             .resizable = true,
                                                             .mode = eng::window::WindowMode::automatic}});
    } catch (const eng::window::Error& e) {
        std::cout << "woldkeep: cannot open a window (" << e.what() << ")\n";
        return -1;
    }
    eng::window::RunLimits limits;
    if (options.frames) limits.frames = static_cast<std::uint64_t>(*options.frames);
    if (options.seconds) limits.seconds = *options.seconds;
    // Game minutes become seconds here, as the loop has no limit in minutes.
    if (options.minutes) limits.seconds = *options.minutes * 60.0;
    std::cout << "woldkeep: playing scene '" << scene << "' in a window"
              << (view->window().is_offscreen() ? " (offscreen)" : "") << "; close it or press Escape to quit\n";
    std::optional<SessionRecorder> recorder;
    // The view gets a pointer to a local object, so it is cleared again once the loop returns.
    if (recording) view->set_frame_observer(&recorder.emplace(*recording, world, store));
    const std::uint64_t frames = eng::window::run_real_time(*view, limits);
    view->set_frame_observer(nullptr);
    // The end is written after the last step, with the final frame count.
    if (recording) recording->finish(world.clock().frame_count());
    std::cout << "woldkeep: played " << frames << " frames (" << world.clock().time() << " s of game time)"
              << (recording ? "; recorded to " + options.record : std::string()) << "\n";
    world.shutdown();  // every object goes with its hooks while the window and sound still exist
    return 0;
}

int render_screenshot(eng::World& world, const Options& options, const std::string& scene) {
    try {
        eng::window::SceneView view(
            world, eng::window::SceneViewSettings{.window = {.title = "Woldkeep",
                                                             .width = options.width,
                                                             .height = options.height,
                                                             .resizable = false,
                                                             .mode = eng::window::WindowMode::offscreen},
                                                  .sound = false});
        // A fixed step in place of real time makes the picture's game time depend on the frame
        // count and not on the speed of the machine.
        const double frame_time = 1.0 / 30.0;
        const int frames = frames_for(options, frame_time, 1);
        for (int i = 0; i < frames && !view.quit_requested(); ++i) view.frame(frame_time);
        eng::window::save_screenshot(view.window(), options.screenshot);
        const glm::ivec2 size = view.window().drawable_size();
        std::cout << "woldkeep: rendered " << frames << " frames of scene '" << scene << "' offscreen; saved "
                  << size.x << " x " << size.y << " pixels to " << options.screenshot << "\n";
        // Done inside the try block, while the view still exists.
        world.shutdown();
    } catch (const eng::window::Error& e) {
        std::cerr << "woldkeep: cannot render the screenshot: " << e.what() << "\n";
        return exit_no_render;
    }
    return 0;
}

#else

// Returns the same -1 as a window that fails to open, so the caller's fallback covers both cases.
int play_window(eng::World&, const Options&, const std::string&, replay::RunRecording*,
                const Tarnwick::SaveSystem::Save*) {
    std::cout << "woldkeep: this build has no window front end\n";
    return -1;
}

// A picture has no fallback, so this is an error with its own exit code.
int render_screenshot(eng::World&, const Options&, const std::string&) {
    std::cerr << "woldkeep: this build has no window front end, so it cannot render a screenshot\n";
    return exit_no_render;
}

#endif

}  // namespace app
