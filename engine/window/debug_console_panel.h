#pragma once
/// Draws the developer console (`ui::debug::console()`) as a window of the overlay's UI library:
/// the frame rate and its average, the commands as buttons, the log filters and the log, newest
/// first. Call between the overlay's `begin_frame` and `end_frame`; nothing while it is closed.
namespace eng::window {

class Overlay;

void draw_debug_console(Overlay& overlay);

}  // namespace eng::window
