/*
 * Plays haptic effects as rumble on the first game controller that opens. play turns the effect
 * into two motor strengths and a duration, makes sure a connected controller is open, and hands
 * the values to SDL. The controller is looked up on demand, so one plugged in later is picked up
 * by the next effect. Without controller support, play does nothing.
 */
#include "engine/window/controller_rumble.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/platform/log.h"

namespace eng::window {
namespace {

using haptics::Kind;
using haptics::Preset;

/// By preset, in the order of `haptics::Preset`.
constexpr std::array<ControllerRumble::Rumble, haptics::preset_count> preset_rumbles{{
    {0.00f, 0.25f, 20},   // selection
    {0.30f, 0.50f, 80},   // success
    {0.50f, 0.40f, 120},  // warning
    {0.70f, 0.30f, 180},  // failure
    {0.15f, 0.35f, 30},   // light impact
    {0.40f, 0.50f, 45},   // medium impact
    {0.80f, 0.60f, 60},   // heavy impact
    {0.30f, 0.90f, 30},   // rigid impact
    {0.50f, 0.10f, 50},   // soft impact
    {0.00f, 0.00f, 0},    // none
}};

// Scales 0..1 to the 16-bit range: 0.5 gives 32767. The clamp comes first because a value above 1
// would not fit the type.
Uint16 motor(float strength) { return static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF); }

}  // namespace

ControllerRumble::Rumble ControllerRumble::rumble_for(const haptics::Haptic& h) {
    switch (h.kind) {
        // The preset's value is the table index, so the rows must stay in the enum's order.
        case Kind::preset: return preset_rumbles[static_cast<std::size_t>(h.preset)];
        // Sharpness divides the intensity between the motors: intensity 0.8 with sharpness 0.25
        // gives low 0.6 and high 0.2 for 40 ms.
        case Kind::transient: return {h.intensity * (1.0f - h.sharpness), h.intensity * h.sharpness, 40};
        case Kind::vibration: return {0.8f, 0.8f, 400};
    }
    // Reached only by a kind outside the cases above.
    return {};
}

ControllerRumble::ControllerRumble() {
    available_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!available_) log::info(std::string("[haptics] no game controller support (") + SDL_GetError() + "): no rumble");
}

ControllerRumble::~ControllerRumble() {
    // The controller is closed before its subsystem shuts down, and the subsystem is released only
    // if it was started.
    if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
    if (available_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool ControllerRumble::find_controller() {
    auto* current = static_cast<SDL_GameController*>(controller_);
    // An open controller is kept while attached; once unplugged, its handle is closed and the
    // search starts afresh.
    if (current && SDL_GameControllerGetAttached(current)) return true;
    if (current) SDL_GameControllerClose(current);
    controller_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // Joysticks that SDL has no controller mapping for are passed over.
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
            controller_ = c;
            const char* name = SDL_GameControllerName(c);
            log::info(std::string("[haptics] rumbling the game controller '") + (name ? name : "?") + "'");
            return true;
        }
    }
    return false;
}

void ControllerRumble::play(const haptics::Haptic& haptic) {
    const Rumble r = rumble_for(haptic);
    // find_controller comes last, so silent effects such as the none preset neither search for nor
    // open a device.
    if (!available_ || r.milliseconds == 0 || (r.low <= 0.0f && r.high <= 0.0f) || !find_controller()) return;
    // SDL returns 0 on success, so only rumbles the controller accepted are counted.
    if (SDL_GameControllerRumble(static_cast<SDL_GameController*>(controller_), motor(r.low), motor(r.high),
                                 r.milliseconds) == 0)
        ++rumbles_;
}

}  // namespace eng::window
