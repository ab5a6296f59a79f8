/*
 * Renders a tone description into 16-bit samples. The preset functions only fill in a spec;
 * synthesize rejects a spec that tone_problem complains about, then walks the samples once,
 * carrying an oscillator phase and a noise state from one sample to the next. Nothing is kept
 * between calls, so equal input gives equal output.
 */
#include "engine/window/tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng::window {

namespace tones {
ToneSpec pop() {
    return {.waveform = Waveform::sine, .start_hz = 900.0f, .end_hz = 300.0f, .seconds = 0.08f,
            .attack = 0.003f, .release = 0.06f, .volume = 0.6f};
}
ToneSpec chime() {
    return {.waveform = Waveform::triangle, .start_hz = 1320.0f, .end_hz = 1760.0f,
            .seconds = 0.18f, .attack = 0.005f, .release = 0.14f, .volume = 0.5f};
}
ToneSpec warble() {
    return {.waveform = Waveform::square, .start_hz = 420.0f, .end_hz = 360.0f, .seconds = 0.45f,
            .attack = 0.03f, .release = 0.2f, .volume = 0.25f, .vibrato_depth = 0.06f,
            .vibrato_hz = 11.0f};
}
ToneSpec hum() {
    return {.waveform = Waveform::sine, .start_hz = 110.0f, .end_hz = 110.0f, .seconds = 1.0f,
            .attack = 0.05f, .release = 0.05f, .volume = 0.3f, .vibrato_depth = 0.01f,
            .vibrato_hz = 3.0f};
}
// Noise does not read the phase, so the pitches stay at their defaults, which tone_problem still
// checks.
ToneSpec hiss() {
    return {.waveform = Waveform::noise, .seconds = 0.25f, .attack = 0.01f, .release = 0.2f,
            .volume = 0.3f, .seed = 7};
}
}  // namespace tones

std::string_view tone_problem(const ToneSpec& spec) {
    // NaN makes every range comparison below false, so without this test it would pass as valid.
    const auto finite = [](float v) { return std::isfinite(v); };
    if (!finite(spec.seconds) || spec.seconds <= 0.0f || spec.seconds > 60.0f) {
        return "duration must be in (0, 60] seconds";
    }
    if (!finite(spec.start_hz) || !finite(spec.end_hz) || spec.start_hz <= 0.0f ||
        spec.end_hz <= 0.0f) {
        return "pitches must be positive";
    }
    if (!finite(spec.attack) || !finite(spec.release) || spec.attack < 0.0f ||
        spec.release < 0.0f) {
        return "attack and release must not be negative";
    }
    if (!finite(spec.volume) || spec.volume < 0.0f || spec.volume > 1.0f) {
        return "volume must be in [0, 1]";
    }
    if (!finite(spec.vibrato_depth) || !finite(spec.vibrato_hz) || spec.vibrato_depth < 0.0f ||
        spec.vibrato_depth >= 1.0f || spec.vibrato_hz < 0.0f) {
        return "vibrato depth must be in [0, 1) and its rate not negative";
    }
    return {};
}

std::vector<std::int16_t> synthesize(const ToneSpec& spec, int sample_rate) {
    if (sample_rate <= 0 || !tone_problem(spec).empty()) {
        return {};
    }
    // Rounded to the nearest sample: 0.18 s at 44100 Hz gives 7938, and a duration under half a
    // sample gives 0.
    const auto count = static_cast<std::size_t>(std::lround(double(spec.seconds) * sample_rate));
    std::vector<std::int16_t> samples(count);
    // With one sample the duration below would be 0 and t / duration undefined, so such a tone is
    // plain silence.
    if (count < 2) {
        std::fill(samples.begin(), samples.end(), 0);
        return samples;
    }
    constexpr double two_pi = 2.0 * std::numbers::pi;
    const double duration = double(count - 1) / sample_rate;  // time of the last sample
    const double ratio = double(spec.end_hz) / spec.start_hz;
    // Attack and release share the duration when they would overlap.
    double attack = spec.attack;
    double release = spec.release;
    // Both are scaled by the same factor to keep their proportion: attack 0.3 and release 0.1 over
    // 0.2 s shrink by 0.5 to 0.15 and 0.05.
    if (attack + release > duration) {
        const double scale = duration / (attack + release);
        attack *= scale;
        release *= scale;
    }
    double phase = 0.0;
    // Xorshift maps a state of 0 to 0 for good, so a zero seed is replaced by 1.
    std::uint32_t noise = spec.seed != 0 ? spec.seed : 1;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / sample_rate;
        double envelope = 1.0;
        if (attack > 0.0 && t < attack) {
            envelope = t / attack;
        }
        if (release > 0.0 && t > duration - release) {
            envelope = std::min(envelope, (duration - t) / release);
        }
        // Forces silence at both ends even when attack or release is 0 and the ramps above do not
        // apply.
        if (i == 0 || i + 1 == count) {
            envelope = 0.0;
        }
        const double wobble = 1.0 + spec.vibrato_depth * std::sin(two_pi * spec.vibrato_hz * t);
        // Equal times give equal pitch ratios: from 900 to 300 Hz the midpoint is about 520 Hz,
        // not 600.
        const double hz = spec.start_hz * std::pow(ratio, t / duration) * wobble;
        double wave = 0.0;
        switch (spec.waveform) {
            case Waveform::sine: wave = std::sin(two_pi * phase); break;
            case Waveform::square: wave = phase < 0.5 ? 1.0 : -1.0; break;
            // Rises from -1 at phase 0 to 1 at phase 0.5 and falls back again.
            case Waveform::triangle: wave = 1.0 - 4.0 * std::fabs(phase - 0.5); break;
            case Waveform::noise:
                // xorshift32: reproducible white noise.
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                // Maps the 32-bit state, which is at least 1, onto the range from just above -1 to
                // 1.
                wave = double(noise) / 2147483647.5 - 1.0;
                break;
        }
        // Adding up the phase keeps the wave continuous while the pitch moves. Wrapping it into
        // [0, 1) is what the square and triangle formulas rely on.
        phase += hz / sample_rate;
        phase -= std::floor(phase);
        // With the wave clamped and volume at most 1, the magnitude cannot exceed 32767, so the
        // cast fits.
        const double value = std::clamp(wave * envelope, -1.0, 1.0) * spec.volume * 32767.0;
        samples[i] = static_cast<std::int16_t>(std::lround(value));
    }
    return samples;
}

}  // namespace eng::window
