#pragma once
/// Short sound effects synthesised in code: a waveform swept between two pitches under an
/// attack/release envelope. Pure functions; the audio device is not involved.
#include <cstdint>
#include <string_view>
#include <vector>

namespace eng::window {

/// The raw waveform of a tone.
enum class Waveform : std::uint8_t { sine, square, triangle, noise };

/// A tone: its pitch moves exponentially from `start_hz` to `end_hz` over `seconds`; the envelope
/// rises linearly over `attack` seconds and falls linearly over the last `release` seconds.
struct ToneSpec {
    Waveform waveform = Waveform::sine;
    float start_hz = 440.0f;
    float end_hz = 440.0f;
    float seconds = 0.2f;
    float attack = 0.01f;
    float release = 0.1f;
    /// Peak amplitude in [0, 1].
    float volume = 0.5f;
    /// Pitch wobble: depth as a fraction of the pitch and its rate in Hz (0: none).
    float vibrato_depth = 0.0f;
    float vibrato_hz = 0.0f;
    /// Seed of the noise waveform (the same seed gives the same samples).
    std::uint32_t seed = 1;
};

/// A handful of ready-made tones.
namespace tones {
/// A short falling blip.
ToneSpec pop();
/// A bright rising two-tone ping.
ToneSpec chime();
/// A wavering mid-pitched call with strong vibrato.
ToneSpec warble();
/// A low steady drone, meant for looping.
ToneSpec hum();
/// A soft burst of noise.
ToneSpec hiss();
}  // namespace tones

/// Checks a spec; returns an empty string when it is usable, else what is wrong with it.
std::string_view tone_problem(const ToneSpec& spec);

/// Mono 16-bit samples of the tone at `sample_rate` Hz: round(seconds × rate) of them, starting and
/// ending at silence, none above volume × 32767 in magnitude. An unusable spec gives no samples.
std::vector<std::int16_t> synthesize(const ToneSpec& spec, int sample_rate);

}  // namespace eng::window
