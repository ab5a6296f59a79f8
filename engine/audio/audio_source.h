#pragma once
/// A component that plays audio clips: one sound of its own (restartable, optionally looping) plus
/// any number of one-shots over it. Sounds go through engine/audio/audio_output.h, so they are
/// recorded headless and heard when a back end is installed.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/core/component.h"

namespace eng::audio {

class AudioSource : public Component {
public:
    /// The clip `play` starts.
    Ref<AudioClip> clip;
    /// Volume of this source's sounds (0..1), before the master volume.
    float volume = 1.0f;
    /// Whether `play` repeats the clip until stopped.
    bool loop = false;
    /// Plays the clip when the source is created enabled, and again whenever it is re-enabled
    /// (disabling stops it).
    bool play_on_create = false;

    /// (Re)starts `clip` from its beginning, stopping the sound this source was playing. Without a
    /// clip, or with an unplayable one, nothing plays.
    void play();
    /// Stops the sound started by `play` (one-shots play on).
    void stop();
    /// True while the sound started by `play` plays: a looping one until stopped, another until its
    /// duration has passed in real time.
    bool is_playing() const;
    /// Plays `one_shot` once at `volume × volume_scale`, over whatever this source plays.
    void play_one_shot(const AudioClip& one_shot, float volume_scale = 1.0f);

    void on_enable() override;
    void on_disable() override { stop(); }

private:
    PlaybackId playing_;
    bool playing_loop_ = false;
    double ends_at_ = 0.0;
};

}  // namespace eng::audio
