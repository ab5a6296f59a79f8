/*
 * Plays engine clips through the window library's audio. Both play calls go through the same
 * lookup, which synthesises a clip on its first request and answers from a map afterwards. Only
 * loops that got a channel are remembered by playback id, and that map is what a later stop
 * consults.
 */
#include "engine/window/window_audio_output.h"

#include "engine/audio/audio_clip.h"
#include "engine/platform/log.h"
#include "engine/window/error.h"

namespace eng::window {

// The conversion below casts the waveform by number, so both enums must keep equal values;
// renumbering one of these four on one side stops the build here.
static_assert(static_cast<int>(audio::Waveform::sine) == static_cast<int>(Waveform::sine) &&
              static_cast<int>(audio::Waveform::square) == static_cast<int>(Waveform::square) &&
              static_cast<int>(audio::Waveform::triangle) == static_cast<int>(Waveform::triangle) &&
              static_cast<int>(audio::Waveform::noise) == static_cast<int>(Waveform::noise));

ToneSpec to_tone(const audio::AudioClip& clip) {
    ToneSpec t;
    t.waveform = static_cast<Waveform>(clip.waveform);
    t.start_hz = clip.frequency;
    t.end_hz = clip.final_frequency();
    t.seconds = clip.duration;
    t.attack = clip.attack;
    t.release = clip.release;
    t.volume = clip.volume;
    t.vibrato_depth = clip.vibrato_depth;
    t.vibrato_hz = clip.vibrato_rate;
    t.seed = clip.seed;
    return t;
}

ClipId WindowAudioOutput::clip_id(const audio::AudioClip& clip) {
    // Index in the high half, generation in the low half: index 3 with generation 2 gives
    // 0x300000002, so an index reused under another generation gets its own entry.
    const std::uint64_t key = (std::uint64_t(clip.handle().index) << 32) | clip.handle().generation;
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    ClipId id;
    try {
        id = audio_.add_clip(clip.name(), to_tone(clip));
    } catch (const Error& e) {
        log::error(std::string("[audio] ") + e.what());
    }
    // A refused clip is stored too, so later requests find its entry and neither synthesise nor
    // log again.
    clips_.emplace(key, id);
    return id;
}

void WindowAudioOutput::play_one_shot(const audio::AudioClip& clip, float volume) {
    if (const ClipId id = clip_id(clip); id.value != 0) audio_.play_one_shot(id, volume);
}

audio::PlaybackId WindowAudioOutput::play(const audio::AudioClip& clip, float volume, bool loop) {
    const ClipId id = clip_id(clip);
    if (id.value == 0) return {};
    if (!loop) {
        audio_.play_one_shot(id, volume);
        // This id never enters `loops_`, so a stop with it finds nothing and returns.
        return {next_id_++};
    }
    // Without a free channel (or a device) the loop is silent but still counts as playing.
    const LoopHandle handle = audio_.play_loop(id, volume);
    const audio::PlaybackId playback{next_id_++};
    if (handle.channel >= 0) loops_.emplace(playback.value, handle);
    return playback;
}

void WindowAudioOutput::stop(audio::PlaybackId id) {
    auto it = loops_.find(id.value);
    if (it == loops_.end()) return;
    audio_.stop_loop(it->second);
    loops_.erase(it);
}

}  // namespace eng::window
