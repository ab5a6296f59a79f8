#pragma once
/// Haptics: short taps and vibrations felt by the player. Game code asks for a preset tap, a
/// transient tap of a given intensity and sharpness, or a plain vibration; the service records every
/// request (`recorder()`, read back by tests and headless runs) and hands it to the installed device
/// (a phone's motor, a game controller), if any.
///
///   eng::haptics::play_preset(eng::haptics::Preset::light_impact);
///   eng::haptics::play_transient(0.6f, 0.3f);
///   eng::haptics::vibrate();
///   eng::haptics::recorder().count(eng::haptics::Kind::preset);   // 1
#include <cstdint>

namespace eng::haptics {

/// Preset taps, numbered as data files store them.
enum class Preset : std::uint8_t {
    selection,
    success,
    warning,
    failure,
    light_impact,
    medium_impact,
    heavy_impact,
    rigid_impact,
    soft_impact,
    none,  ///< plays nothing on a device, but is still recorded
};
inline constexpr int preset_count = 10;

/// What kind of request a haptic is.
enum class Kind : std::uint8_t { preset, transient, vibration };
inline constexpr int kind_count = 3;

/// One request, as devices and the recorder receive it.
struct Haptic {
    Kind kind = Kind::vibration;
    /// The preset tap (`Kind::preset`); `Preset::none` otherwise.
    Preset preset = Preset::none;
    /// Strength and crispness in [0, 1] (`Kind::transient`; presets and vibrations use their own).
    float intensity = 1.0f;
    float sharpness = 0.5f;
    /// A preset on a device without presets plays a plain vibration instead.
    bool fall_back_to_vibration = false;
    /// Also rumble game controllers (where the device is a phone's motor).
    bool rumble = false;
};

/// What plays haptics: a platform motor, a game controller.
class Device {
public:
    virtual ~Device() = default;
    /// Prepares the device on platforms that need it (`haptics::initialise`).
    virtual void initialise() {}
    virtual void play(const Haptic& haptic) = 0;
};

class Recorder;

/// A preset tap.
void play_preset(Preset preset, bool fall_back_to_vibration = false, bool rumble = false);
/// A tap of `intensity` and `sharpness`, each clamped to [0, 1] (not-a-number counts as 0).
void play_transient(float intensity, float sharpness, bool rumble = false);
/// The device's plain vibration.
void vibrate();
/// Prepares the installed device (for platforms that need it); harmless to call again.
void initialise();

/// The device requests go to besides the recorder (null: none). The window installs one while it
/// is open; the reset between tests removes it.
void set_device(Device* device);
Device* device();

/// Every request since the start or the last reset.
Recorder& recorder();

}  // namespace eng::haptics
