/*
 * Checks a synthesised sound's numbers after loading and maps its data-file keys to the members; a
 * clip that fails is logged, not altered.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>

#include "engine/data/fields.h"
#include "engine/platform/log.h"

namespace eng::audio {

// Returns the first problem only. Each number is tested for finiteness because NaN makes
// comparisons such as `duration <= 0.0f` false and would slip through them.
std::string AudioClip::problem() const {
    const auto finite = [](float v) { return std::isfinite(v); };
    if (!finite(duration) || duration <= 0.0f || duration > 60.0f) return "duration must be in (0, 60] seconds";
    if (!finite(frequency) || frequency <= 0.0f) return "frequency must be positive";
    // Zero is allowed here, unlike for `frequency`, because final_frequency then falls back to the
    // starting pitch.
    if (!finite(end_frequency) || end_frequency < 0.0f) return "endFrequency must be positive, or 0 for a steady pitch";
    if (!finite(attack) || !finite(release) || attack < 0.0f || release < 0.0f)
        return "attack and release must not be negative";
    if (!finite(volume) || volume < 0.0f || volume > 1.0f) return "volume must be in [0, 1]";
    // A depth of 1 is excluded: a wobble as large as the pitch itself could bring it down to 0.
    if (!finite(vibrato_depth) || !finite(vibrato_rate) || vibrato_depth < 0.0f || vibrato_depth >= 1.0f ||
        vibrato_rate < 0.0f)
        return "vibratoDepth must be in [0, 1) and vibratoRate not negative";
    return {};
}

void AudioClip::on_loaded() {
    if (const std::string p = problem(); !p.empty())
        log::error("[audio] clip '" + asset_id() + "' (" + name() + "): " + p + "; it plays nothing");
}

}  // namespace eng::audio

WK_ENUM_NAMES(eng::audio::Waveform, "sine", "square", "triangle", "noise");
// No key is required. The member defaults (440 Hz, 0.2 s, volume 0.5) pass `problem` as they
// stand.
WK_ASSET(eng::audio::AudioClip, "Engine.Audio.AudioClip") {
    f.field("waveform", &eng::audio::AudioClip::waveform);
    f.field("frequency", &eng::audio::AudioClip::frequency);
    f.field("endFrequency", &eng::audio::AudioClip::end_frequency);
    f.field("duration", &eng::audio::AudioClip::duration);
    f.field("attack", &eng::audio::AudioClip::attack);
    f.field("release", &eng::audio::AudioClip::release);
    f.field("volume", &eng::audio::AudioClip::volume);
    f.field("vibratoDepth", &eng::audio::AudioClip::vibrato_depth);
    f.field("vibratoRate", &eng::audio::AudioClip::vibrato_rate);
    f.field("seed", &eng::audio::AudioClip::seed);
}
