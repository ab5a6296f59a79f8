#pragma once
/// Sound output: synthesised clips played as one-shots or on looping channels, with a master
/// volume. When there is no audio device (or the dummy driver is chosen), the audio opens silent
/// or not at all; without a device every playing call is a quiet no-op.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/window/tone.h"

namespace eng::window {

/// How to open the audio output.
struct AudioSettings {
    /// Requested sample rate (the device may choose another; clips follow it).
    int frequency = 44100;
    /// How many sounds can play at once.
    int mixing_channels = 16;
};

/// A clip added to an `Audio`; 0 is no clip.
struct ClipId {
    std::uint32_t value = 0;
    friend bool operator==(ClipId, ClipId) = default;
};

/// A sound playing on a looping channel; stale once stopped (stopping it again does nothing).
struct LoopHandle {
    int channel = -1;
    std::uint64_t serial = 0;
};

/// The one audio output of the process (a second one while the first lives is refused).
class Audio {
public:
    /// Opens the default device. No driver or no device is no error: one info line is logged and
    /// the audio stays closed. Throws `Error` for unusable settings or a second instance.
    explicit Audio(const AudioSettings& settings = {});
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    /// True when a device (possibly the silent dummy one) is open.
    bool is_open() const;

    /// Synthesises `spec` into a new clip named `name` (for messages). Throws `Error` naming the
    /// clip and the problem for an unusable spec, whether or not a device is open.
    ClipId add_clip(std::string_view name, const ToneSpec& spec);

    /// The clip's length in seconds; throws `Error` for an unknown clip.
    double clip_seconds(ClipId clip) const;

    /// Plays `clip` once on a free channel at `volume` (0..1) × master volume; over whatever else
    /// plays. Does nothing when every channel is busy or no device is open. Throws `Error` for an
    /// unknown clip.
    void play_one_shot(ClipId clip, float volume = 1.0f);

    /// Plays `clip` repeatedly until `stop_loop`; returns a stale handle when nothing could play.
    LoopHandle play_loop(ClipId clip, float volume = 1.0f);

    /// Stops the loop if it still plays; makes the handle stale.
    void stop_loop(LoopHandle& loop);

    /// True while the loop plays.
    bool is_playing(const LoopHandle& loop) const;

    /// How many channels are playing now (0 without a device).
    int playing_count() const;

    /// Stops every sound.
    void stop_all();

    /// Scales every sound, playing or future; clamped to [0, 1]. Default 1.
    void set_master_volume(float volume);
    float master_volume() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng::window
