/*
 * Owns a window with everything attached to it and runs the world in it frame by frame. Window
 * events either change the pause or quit state or go on to the input feed; the world is then
 * stepped if neither state forbids it, and the picture is drawn and presented. The constructor
 * registers the sound output and haptics device globally, and the destructor takes them back.
 */
#include "engine/window/scene_view.h"

#include "engine/core/world.h"
#include "engine/input/devices.h"
#include "engine/input/injection_journal.h"
#include "engine/input/input_step.h"
#include "engine/text/fonts.h"
#include "engine/ui/event_system.h"

namespace eng::window {

SceneView::SceneView(World& world, const SceneViewSettings& settings) : world_(world) {
    // The project's fonts, where it names them; a style it leaves out keeps the default.
    const ProjectSettings& project = world.project();
    // One named font is enough to set the files: with only a bold one named, the regular one comes
    // from the defaults.
    if (!project.font_regular.empty() || !project.font_bold.empty()) {
        const text::FontFiles defaults = text::default_font_files();
        text::fonts().set_files({project.font_regular.empty() ? defaults.regular : project.font_regular,
                                 project.font_bold.empty() ? defaults.bold : project.font_bold,
                                 "fonts in " + project.fonts_file});
    }
    // The renderer and overlay are built from the window, so it comes first; as members are
    // destroyed in reverse order of declaration, it also outlives them.
    window_ = std::make_unique<Window>(settings.window);
    renderer_ = std::make_unique<Renderer>(*window_);
    overlay_ = std::make_unique<Overlay>(*window_, settings.overlay);
    if (settings.sound) {
        audio_ = std::make_unique<Audio>(settings.audio);
        audio_output_ = std::make_unique<WindowAudioOutput>(*audio_);
        audio::set_output(audio_output_.get());
    }
    haptics::set_device(&rumble_);
    world_.system<input::InputStep>();
    world_.system<ui::EventSystem>();
    const glm::ivec2 size = window_->drawable_size();
    input::screen().set_size(size.x, size.y);
}

// Each registration is cleared only while it still points at this view's object, so one made later
// by someone else survives.
SceneView::~SceneView() {
    if (audio_output_ && audio::output() == audio_output_.get()) audio::set_output(nullptr);
    if (haptics::device() == &rumble_) haptics::set_device(nullptr);
}

void SceneView::set_paused(bool paused) {
    // A repeated focus event stops here, so the world hears of each change only once.
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) input_.release_all();
    input::report_injection({.kind = input::InjectionKind::application_pause, .code = paused ? 1 : 0});
    world_.set_application_paused(paused);
}

void SceneView::handle(const Event& e) {
    switch (e.type) {
        case EventType::quit: quit_ = true; return;
        case EventType::focus_lost: set_paused(true); return;
        case EventType::focus_gained: set_paused(false); return;
        case EventType::resized: input::screen().set_size(e.size.x, e.size.y); return;
        case EventType::key_down:
            // Breaks instead of returning, so the Escape press also reaches the input feed.
            if (e.key == Key::escape) quit_ = true;
            break;
        default: break;
    }
    input_.feed(e, window_->drawable_size());
}

void SceneView::handle_events() {
    const std::vector<Event>& events = window_->pump_events();
    input_.set_overlay_capture(overlay_->wants_pointer(), overlay_->wants_keyboard());
    for (const Event& e : events) handle(e);
}

void SceneView::draw() { drawer_.draw(world_, *renderer_, *overlay_); }

void SceneView::frame(double real_dt) {
    handle_events();
    const glm::ivec2 size = window_->drawable_size();
    input::screen().set_size(size.x, size.y);
    // Tested after the events, so a focus loss or quit in this batch already prevents the step;
    // the frame is still drawn.
    if (!paused_ && !quit_) {
        if (observer_) observer_->before_step(real_dt);
        world_.step_frame(real_dt);
        if (observer_) observer_->after_step();
    }
    draw();
    window_->present();
}

}  // namespace eng::window
