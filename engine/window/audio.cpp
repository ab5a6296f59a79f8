/*
 * Turns tone descriptions into mixer clips and plays them on a fixed set of mixing channels. The
 * constructor either opens the device fully or leaves the object closed, and the playing calls
 * test that flag. add_clip builds the samples, and start is the single route by which one-shots
 * and loops reach a channel. Per-channel volumes let the master volume be reapplied to sounds
 * already playing, and per-channel serials tell a live loop handle from a stale one.
 */
#include "engine/window/audio.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>

#include "engine/platform/log.h"
#include "engine/window/error.h"

namespace eng::window {
namespace {

// Set while an Audio lives, including one that stayed closed, and reset by the destructor.
bool audio_exists = false;

struct Clip {
    std::string name;
    double seconds = 0.0;
    /// Interleaved device-format samples; the chunk points into them.
    std::vector<std::int16_t> samples;
    // Stays null for a clip added while no device is open; start then refuses the clip.
    Mix_Chunk* chunk = nullptr;
};

}  // namespace

struct Audio::Impl {
    bool open = false;
    int frequency = 0;
    int channels = 0;
    float master = 1.0f;
    // Held by pointer, so a Clip keeps its address as the vector grows. Clips are only appended,
    // which keeps earlier ids valid.
    std::vector<std::unique_ptr<Clip>> clips;  // ClipId n is clips[n - 1]
    /// Per mixing channel: the volume asked for and the serial of the loop on it (0: none).
    std::vector<float> volumes;
    std::vector<std::uint64_t> loop_serials;
    // Starts at 1 because 0 means no loop on the channel.
    std::uint64_t next_serial = 1;

    const Clip& clip(ClipId id, std::string_view what) const {
        // Ids start at 1: with three clips, 1 to 3 are valid, and 0 or 4 throws.
        if (id.value == 0 || id.value > clips.size()) {
            throw Error(fmt::format("audio: {} of unknown clip {}", what, id.value));
        }
        return *clips[id.value - 1];
    }

    void apply_volume(int channel) const {
        // The mixer takes whole steps up to MIX_MAX_VOLUME (128): volume 0.5 under master 0.5
        // gives 32.
        Mix_Volume(channel, int(std::lround(volumes[std::size_t(channel)] * master * MIX_MAX_VOLUME)));
    }

    /// Starts `clip` on a free channel; -1 when none is free or nothing is open.
    int start(const Clip& clip, float volume, int loops) {
        if (!open || clip.chunk == nullptr) {
            return -1;
        }
        const int channel = Mix_GroupAvailable(-1);
        if (channel < 0) {
            return -1;
        }
        volumes[std::size_t(channel)] = std::clamp(volume, 0.0f, 1.0f);
        // Taking over a channel clears its serial, so a handle to a loop that ran here earlier
        // cannot match the new sound. play_loop writes its own serial after this returns.
        loop_serials[std::size_t(channel)] = 0;
        // Set before playback starts, so the sound does not begin at the channel's previous
        // volume.
        apply_volume(channel);
        return Mix_PlayChannel(channel, clip.chunk, loops);
    }
};

Audio::Audio(const AudioSettings& settings) : impl_(std::make_unique<Impl>()) {
    if (audio_exists) {
        throw Error("audio: an audio output already exists; the back end supports one at a time");
    }
    if (settings.frequency < 8000 || settings.frequency > 192000 || settings.mixing_channels < 1 ||
        settings.mixing_channels > 256) {
        throw Error(fmt::format("audio: refused settings ({} Hz, {} channels)", settings.frequency,
                                settings.mixing_channels));
    }
    // Set only after the checks that throw: a throwing constructor runs no destructor, so the flag
    // would stay set. The early returns below do finish construction, and the destructor resets
    // it.
    audio_exists = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::info(fmt::format("[audio] no audio driver ({}): sound is off", SDL_GetError()));
        return;
    }
    if (Mix_OpenAudio(settings.frequency, AUDIO_S16SYS, 2, 1024) != 0) {
        log::info(fmt::format("[audio] no output device ({}): sound is off", Mix_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Uint16 format = 0;
    // The device may differ from the request, so the actual rate and channel count are read back;
    // add_clip builds samples to match them.
    Mix_QuerySpec(&impl_->frequency, &format, &impl_->channels);
    if (format != AUDIO_S16SYS || impl_->channels < 1) {
        log::info(fmt::format("[audio] device offers format 0x{:x}, {} channels: sound is off",
                              format, impl_->channels));
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // The arrays are sized by the number the mixer really allocated, since its channel numbers
    // index them.
    const int mixing = Mix_AllocateChannels(settings.mixing_channels);
    impl_->volumes.assign(std::size_t(mixing), 1.0f);
    impl_->loop_serials.assign(std::size_t(mixing), 0);
    impl_->open = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    log::info(fmt::format("[audio] {} Hz, {} output channels, {} mixing channels, driver '{}'",
                          impl_->frequency, impl_->channels, mixing,
                          driver != nullptr ? driver : "?"));
}

Audio::~Audio() {
    if (impl_->open) {
        // Order matters: playback stops before the chunks are freed, and the chunks go before the
        // mixer closes. The sample buffers they point into live until impl_ is destroyed after
        // this body.
        Mix_HaltChannel(-1);
        for (const auto& clip : impl_->clips) {
            if (clip->chunk != nullptr) {
                Mix_FreeChunk(clip->chunk);
            }
        }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    audio_exists = false;
}

bool Audio::is_open() const { return impl_->open; }

ClipId Audio::add_clip(std::string_view name, const ToneSpec& spec) {
    // Checked before looking at the device, so a bad spec fails the same way on a machine without
    // sound.
    const std::string_view problem = tone_problem(spec);
    if (!problem.empty()) {
        throw Error(fmt::format("audio: clip '{}': {}", name, problem));
    }
    auto clip = std::make_unique<Clip>();
    clip->name = std::string(name);
    if (impl_->open) {
        const std::vector<std::int16_t> mono = synthesize(spec, impl_->frequency);
        // Measured from the samples produced: 22050 samples at 44100 Hz last 0.5 s.
        clip->seconds = double(mono.size()) / impl_->frequency;
        clip->samples.reserve(mono.size() * std::size_t(impl_->channels));
        for (std::int16_t sample : mono) {
            // Each mono sample is repeated once per output channel: a, b becomes a, a, b, b in
            // stereo.
            clip->samples.insert(clip->samples.end(), std::size_t(impl_->channels), sample);
        }
        // The mixer does not copy this buffer, so samples must not be resized or freed while the
        // chunk is in use.
        clip->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip->samples.data()),
                                        Uint32(clip->samples.size() * sizeof(std::int16_t)));
        if (clip->chunk == nullptr) {
            throw Error(fmt::format("audio: clip '{}': the mixer refused it: {}", name,
                                    Mix_GetError()));
        }
    } else {
        clip->seconds = double(spec.seconds);
    }
    impl_->clips.push_back(std::move(clip));
    return ClipId{std::uint32_t(impl_->clips.size())};
}

double Audio::clip_seconds(ClipId clip) const { return impl_->clip(clip, "length").seconds; }

void Audio::play_one_shot(ClipId clip, float volume) {
    // The lookup runs first, so an unknown clip throws even when the audio is closed. A loop count
    // of 0 plays once; -1 in play_loop repeats without end.
    impl_->start(impl_->clip(clip, "one-shot"), volume, 0);
}

LoopHandle Audio::play_loop(ClipId clip, float volume) {
    const int channel = impl_->start(impl_->clip(clip, "loop"), volume, -1);
    if (channel < 0) {
        return {};
    }
    const std::uint64_t serial = impl_->next_serial++;
    impl_->loop_serials[std::size_t(channel)] = serial;
    return {channel, serial};
}

bool Audio::is_playing(const LoopHandle& loop) const {
    if (!impl_->open || loop.channel < 0 ||
        std::size_t(loop.channel) >= impl_->loop_serials.size()) {
        return false;
    }
    // Both tests are needed: the serial shows that the channel still belongs to this handle,
    // Mix_Playing that it is sounding. A handle with serial 7 goes stale once a one-shot takes its
    // channel and sets the serial to 0.
    return impl_->loop_serials[std::size_t(loop.channel)] == loop.serial &&
           Mix_Playing(loop.channel) != 0;
}

void Audio::stop_loop(LoopHandle& loop) {
    // A stale handle halts nothing, which protects a newer sound on the same channel. The handle
    // is reset either way.
    if (is_playing(loop)) {
        Mix_HaltChannel(loop.channel);
        impl_->loop_serials[std::size_t(loop.channel)] = 0;
    }
    loop = {};
}

int Audio::playing_count() const { return impl_->open ? Mix_Playing(-1) : 0; }

void Audio::stop_all() {
    if (impl_->open) {
        Mix_HaltChannel(-1);
        std::fill(impl_->loop_serials.begin(), impl_->loop_serials.end(), 0);
    }
}

void Audio::set_master_volume(float volume) {
    // NaN would pass through the clamp and reach the rounding in apply_volume, so non-finite
    // values leave the old volume in place.
    if (!std::isfinite(volume)) {
        return;
    }
    impl_->master = std::clamp(volume, 0.0f, 1.0f);
    if (impl_->open) {
        for (std::size_t channel = 0; channel < impl_->volumes.size(); ++channel) {
            impl_->apply_volume(int(channel));
        }
    }
}

float Audio::master_volume() const { return impl_->master; }

}  // namespace eng::window
