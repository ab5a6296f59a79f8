/*
 * Keeps one shared record of sound requests and passes them to the installed back end, if any. A
 * play request first goes through playable, which refuses a broken clip; it is then counted with
 * its clamped volume, and only after that forwarded. The record therefore fills the same way with
 * or without a back end.
 */
#include "engine/audio/audio_output.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/audio/audio_clip.h"
#include "engine/platform/log.h"
#include "engine/platform/static_registry.h"

namespace eng::audio {
namespace {

struct State {
    AudioRecord record;
    AudioOutput* output = nullptr;
    float master = 1.0f;
    std::uint64_t next_silent_id = 1;
    /// Clips whose problem was already logged (by object slot and generation).
    std::unordered_set<std::uint64_t> reported;
};

State& state() {
    static State s = [] {
        // Registered once, on first use. The callback calls state() itself, so it must not run
        // before this initialiser has returned.
        static_registry::add([] {
            State& st = state();
            // A reset keeps the installed back end and next_silent_id, so silent ids are not
            // handed out twice.
            st.record = {};
            st.master = 1.0f;
            st.reported.clear();
            if (st.output) st.output->set_master_volume(1.0f);
        });
        return State{};
    }();
    return s;
}

std::uint64_t key_of(const AudioClip& clip) {
    // Index in the high half, generation in the low: index 2, generation 3 gives 0x200000003.
    return (std::uint64_t(clip.handle().index) << 32) | clip.handle().generation;
}

/// False (after logging once per clip) when the clip cannot play.
bool playable(const AudioClip& clip) {
    const std::string problem = clip.problem();
    if (problem.empty()) return true;
    State& s = state();
    // Every refusal counts, but insert reports true only for a new key: three tries with one bad
    // clip give refused = 3 and one log line.
    ++s.record.refused;
    if (s.reported.insert(key_of(clip)).second)
        log::error("[audio] clip '" + clip.name() + "' cannot play: " + problem);
    return false;
}

// The finite test comes first because clamp would let a NaN through. 1.5 becomes 1, but infinity
// becomes 0.
float clamp_volume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

const AudioRecord& record() { return state().record; }

void set_output(AudioOutput* output) {
    State& s = state();
    s.output = output;
    if (output) output->set_master_volume(s.master);
}

AudioOutput* output() { return state().output; }

void set_master_volume(float volume) {
    State& s = state();
    s.master = clamp_volume(volume);
    if (s.output) s.output->set_master_volume(s.master);
}

float master_volume() { return state().master; }

void play_one_shot(const AudioClip& clip, float volume) {
    if (!playable(clip)) return;
    State& s = state();
    ++s.record.one_shots;
    s.record.last_clip = clip.name();
    s.record.last_volume = clamp_volume(volume);
    if (s.output) s.output->play_one_shot(clip, s.record.last_volume);
}

PlaybackId play(const AudioClip& clip, float volume, bool loop) {
    if (!playable(clip)) return {};
    State& s = state();
    ++s.record.plays;
    s.record.last_clip = clip.name();
    s.record.last_volume = clamp_volume(volume);
    if (s.output) return s.output->play(clip, s.record.last_volume, loop);
    return {s.next_silent_id++};
}

void stop(PlaybackId id) {
    if (!id) return;
    State& s = state();
    // Counted for any non-zero id, even one already stopped.
    ++s.record.stops;
    if (s.output) s.output->stop(id);
}

}  // namespace eng::audio
