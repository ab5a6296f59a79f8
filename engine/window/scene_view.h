#pragma once
/// A world shown in a window. One `frame`:
///   1. pump the window's events: quit (closing the window) and Escape ask to stop; focus loss
///      pauses, focus gain resumes; the rest goes through the overlay, then `InputFeed` into the
///      input devices and the UI event system (the UI sees presses first);
///   2. set the input screen size to the drawable size;
///   3. step the world by the frame's real duration — unless paused or stopping (a frame observer
///      hears of the step before and after);
///   4. draw it (SceneDrawer) and present.
/// Pausing calls the world's application-pause hooks (true on focus loss, false on return), lets
/// go of every key, button and pointer, and stops stepping the world, so game and real clocks
/// stand still until focus returns. The view installs, for its life, the world systems for input
/// (`input::InputStep`) and UI events, an audio output playing through the sound card, and the
/// haptics device (`ControllerRumble`).
#include <memory>

#include "engine/window/audio.h"
#include "engine/window/controller_rumble.h"
#include "engine/window/input_feed.h"
#include "engine/window/overlay.h"
#include "engine/window/renderer.h"
#include "engine/window/scene_drawing.h"
#include "engine/window/window.h"
#include "engine/window/window_audio_output.h"

namespace eng {
class World;
}

namespace eng::window {

/// Told of the parts of each frame that steps the world (a session being recorded): the frame's
/// input has been given (events pumped, screen size set) when `before_step` is called.
class FrameObserver {
  public:
    virtual ~FrameObserver() = default;
    /// The world is about to be stepped by `dt` seconds of real time.
    virtual void before_step(double dt) = 0;
    /// The world has been stepped; the frame is not drawn yet.
    virtual void after_step() = 0;
};

/// How to open a scene view.
struct SceneViewSettings {
    WindowSettings window;
    OverlaySettings overlay;
    /// Whether to open the sound output (silent without a device either way).
    bool sound = true;
    AudioSettings audio;
};

class SceneView {
public:
    /// Opens the window, renderer, overlay and (optionally) sound; throws `Error` when the window
    /// or GL context cannot be had.
    explicit SceneView(World& world, const SceneViewSettings& settings = {});
    ~SceneView();
    SceneView(const SceneView&) = delete;
    SceneView& operator=(const SceneView&) = delete;

    /// Runs one frame of `real_dt` seconds (see above).
    void frame(double real_dt);
    /// Pumps and handles the pending window events only (step 1).
    void handle_events();
    /// Draws the world as it is into the frame target (step 4 without presenting).
    void draw();

    /// True once the window was closed or Escape pressed (or `request_quit` called).
    bool quit_requested() const { return quit_; }
    void request_quit() { quit_ = true; }
    /// True between a focus loss and the next focus gain.
    bool paused() const { return paused_; }
    /// Pauses or resumes as focus loss and gain do.
    void set_paused(bool paused);
    /// Installs the frame observer (null: none). Not owned.
    void set_frame_observer(FrameObserver* observer) { observer_ = observer; }

    World& world() { return world_; }
    Window& window() { return *window_; }
    Renderer& renderer() { return *renderer_; }
    Overlay& overlay() { return *overlay_; }
    const InputFeed& input() const { return input_; }
    const SceneDrawer& drawer() const { return drawer_; }

private:
    void handle(const Event& event);

    World& world_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Overlay> overlay_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<WindowAudioOutput> audio_output_;
    ControllerRumble rumble_;
    InputFeed input_;
    SceneDrawer drawer_;
    FrameObserver* observer_ = nullptr;
    bool quit_ = false;
    bool paused_ = false;
};

}  // namespace eng::window
