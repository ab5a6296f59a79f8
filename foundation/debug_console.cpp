/*
 * Feeds the shared debug console: a log listener added at creation forwards lines to it, and each
 * frame copies in both frame rates before testing the toggle key. With cheats disabled none of
 * this happens, and no listener is registered.
 */
#include "foundation/debug_console.h"

#include "engine/data/fields.h"
#include "engine/input/devices.h"
#include "engine/input/keyboard.h"
#include "engine/ui/debug_console_model.h"
#include "foundation/fps_counter.h"
#include "foundation/hacker_helper.h"

namespace Tarnwick::Utils {

void DebugConsole::ToggleConsole() {
    if (!Hacks::CheatsEnabled()) return;
    eng::ui::debug::console().toggle();
}

bool DebugConsole::IsOpen() const {
    return eng::ui::debug::console().open;
}

void DebugConsole::on_create() {
    if (!Hacks::CheatsEnabled()) return;
    // The listener captures nothing, and copies the text because a string view does not own its
    // characters.
    listener_ = eng::log::add_listener([](eng::log::Level level, std::string_view text) {
        eng::ui::debug::console().add_line(level, std::string(text));
    });
    if (startOpen) eng::ui::debug::console().open = true;
}

void DebugConsole::on_frame() {
    if (!Hacks::CheatsEnabled()) return;
    auto& c = eng::ui::debug::console();
    c.fps = FPS::FPSCounter::CurrentFPS();
    c.average_fps = FPS::FPSCounter::AverageFPS();
    const auto key = key_.get(toggleKey);
    if (key && eng::input::keyboard().went_down(*key)) ToggleConsole();
}

void DebugConsole::on_destroy() {
    if (listener_ != 0) eng::log::remove_listener(listener_);
    // Zero means no listener, so a repeated call would not remove the same one twice.
    listener_ = 0;
}

}  // namespace Tarnwick::Utils

WK_COMPONENT(Tarnwick::Utils::DebugConsole, "Tarnwick.Utils.DebugConsole") {
    f.field("toggleKey", &Tarnwick::Utils::DebugConsole::toggleKey);
    f.field("startOpen", &Tarnwick::Utils::DebugConsole::startOpen);
}
