#pragma once
/// Private to the window back end: translation of windowing-library events into plain events.
#include <vector>

#include <SDL.h>

#include "engine/window/window_event.h"

namespace eng::window {

/// What translating one event needs to know about the window.
struct EventContext {
    Uint32 window_id = 0;
    /// Size in screen units (mouse coordinates) and in drawable pixels.
    glm::ivec2 window_size{1};
    glm::ivec2 drawable_size{1};
};

/// The key at a physical key position (named after the US layout), or `Key::unknown`.
Key key_from_scancode(SDL_Scancode scancode);

/// Appends the plain event for `event` to `out`, if it is one the window reports.
void translate_event(const SDL_Event& event, const EventContext& context, std::vector<Event>& out);

}  // namespace eng::window
