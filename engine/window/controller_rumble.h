#pragma once
/// The desktop haptics device: each haptic rumbles the first connected game controller (on a
/// desktop the controller stands in for a phone's motor, so it rumbles whatever the request's
/// `rumble` flag says); without a controller nothing happens. A controller plugged in later is
/// found at the next haptic. The scene view installs one as the haptics device while it lives.
#include <cstdint>

#include "engine/haptics/haptics.h"

namespace eng::window {

class ControllerRumble final : public haptics::Device {
public:
    /// Motor strengths in [0, 1] (low: the heavy motor, high: the light one) and a duration.
    struct Rumble {
        float low = 0;
        float high = 0;
        std::uint32_t milliseconds = 0;
    };
    /// What a haptic feels like on a controller; `Preset::none` and zero strengths are no rumble.
    static Rumble rumble_for(const haptics::Haptic& haptic);

    /// Starts SDL's game-controller support (logged once when it is not available).
    ControllerRumble();
    ~ControllerRumble() override;
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    void play(const haptics::Haptic& haptic) override;
    /// Rumbles a controller accepted so far.
    std::uint64_t rumbles() const { return rumbles_; }

private:
    bool find_controller();

    void* controller_ = nullptr;  // SDL_GameController*
    bool available_ = false;
    std::uint64_t rumbles_ = 0;
};

}  // namespace eng::window
