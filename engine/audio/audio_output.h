#pragma once
/// The engine's side of sound output. Audio sources call the functions here; they record every
/// request (so headless runs and tests can see what would have sounded) and pass it on to the
/// installed back end, if any. The window library installs one that plays through the sound card;
/// without one everything is silent.
#include <cstdint>
#include <string>

namespace eng::audio {

class AudioClip;

/// Identifies one started sound; 0 is none.
struct PlaybackId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(PlaybackId, PlaybackId) = default;
};

/// A sound back end. Volumes are 0..1 before the master volume, which the back end applies.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    /// Plays `clip` once over whatever else plays; it cannot be stopped.
    virtual void play_one_shot(const AudioClip& clip, float volume) = 0;
    /// Starts `clip` (repeating until stopped when `loop`); returns 0 when nothing could start.
    virtual PlaybackId play(const AudioClip& clip, float volume, bool loop) = 0;
    /// Ends a started sound; unknown or finished ids are ignored.
    virtual void stop(PlaybackId id) = 0;
    /// Scales every sound, playing or future; 0..1.
    virtual void set_master_volume(float volume) = 0;
};

/// What was asked of the audio since the last reset of statics.
struct AudioRecord {
    int one_shots = 0;
    /// Sounds started with `play` (looping or not).
    int plays = 0;
    int stops = 0;
    /// Requests refused because the clip is unplayable.
    int refused = 0;
    /// Name of the clip of the latest one-shot or play.
    std::string last_clip;
    /// Its volume before the master volume.
    float last_volume = 0.0f;
};

/// The record of requests.
const AudioRecord& record();

/// Installs the back end (null: silent). It gets the current master volume at once. The caller
/// keeps it alive while installed.
void set_output(AudioOutput* output);
/// The installed back end, or null.
AudioOutput* output();

/// The master volume, clamped to [0, 1] (a non-number counts as 0). Default 1.
void set_master_volume(float volume);
float master_volume();

/// Records and forwards a one-shot; an unplayable clip is refused (an error is logged once).
void play_one_shot(const AudioClip& clip, float volume);
/// Records and forwards a start; returns the back end's id, or a fresh id when silent, or 0 when
/// the clip is unplayable.
PlaybackId play(const AudioClip& clip, float volume, bool loop);
/// Records and forwards a stop of a started sound (0 is ignored).
void stop(PlaybackId id);

}  // namespace eng::audio
