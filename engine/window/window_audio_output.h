#pragma once
/// The engine's audio requests played through the window library's `Audio`. Clips are synthesised
/// the first time they play and kept for the output's life. A looping sound plays on a looping
/// channel and stops when asked; a non-looping sound plays as a one-shot to its end (a stop cannot
/// cut it short). A clip the synthesiser refuses is logged once and stays silent.
#include <cstdint>
#include <unordered_map>

#include "engine/audio/audio_output.h"
#include "engine/window/audio.h"

namespace eng::window {

/// The tone a clip asset describes.
ToneSpec to_tone(const audio::AudioClip& clip);

class WindowAudioOutput final : public audio::AudioOutput {
public:
    /// Plays through `audio`, which must outlive this output.
    explicit WindowAudioOutput(Audio& audio) : audio_(audio) {}

    void play_one_shot(const audio::AudioClip& clip, float volume) override;
    audio::PlaybackId play(const audio::AudioClip& clip, float volume, bool loop) override;
    void stop(audio::PlaybackId id) override;
    void set_master_volume(float volume) override { audio_.set_master_volume(volume); }

    /// How many distinct clips were synthesised.
    std::size_t clip_count() const { return clips_.size(); }

private:
    /// The synthesised clip (0 when refused).
    ClipId clip_id(const audio::AudioClip& clip);

    Audio& audio_;
    std::unordered_map<std::uint64_t, ClipId> clips_;
    std::unordered_map<std::uint64_t, LoopHandle> loops_;
    std::uint64_t next_id_ = 1;
};

}  // namespace eng::window
