#pragma once
/// A sound effect as data: a tone synthesised by the audio back end from a handful of numbers, so
/// content needs no sound files. The pitch glides exponentially from `frequency` to
/// `end_frequency` over `duration`; the envelope rises over `attack` and falls over the last
/// `release` seconds.
#include <cstdint>
#include <string>

#include "engine/core/data_asset.h"

namespace eng::audio {

/// The raw waveform of a clip.
enum class Waveform : std::uint8_t { sine, square, triangle, noise };

class AudioClip : public DataAsset {
public:
    Waveform waveform = Waveform::sine;
    /// Starting pitch in Hz (> 0).
    float frequency = 440.0f;
    /// Final pitch in Hz; 0 keeps `frequency` throughout.
    float end_frequency = 0.0f;
    /// Length in seconds, in (0, 60].
    float duration = 0.2f;
    /// Envelope rise and fall in seconds (>= 0).
    float attack = 0.01f;
    float release = 0.1f;
    /// Peak amplitude in [0, 1].
    float volume = 0.5f;
    /// Pitch wobble: depth as a fraction of the pitch, in [0, 1), and rate in Hz (>= 0).
    float vibrato_depth = 0.0f;
    float vibrato_rate = 0.0f;
    /// Seed of the noise waveform.
    std::uint32_t seed = 1;

    /// The final pitch in Hz (`end_frequency`, or `frequency` when that is 0).
    float final_frequency() const { return end_frequency > 0.0f ? end_frequency : frequency; }
    /// What makes the clip unplayable ("duration must be in (0, 60] seconds"), or empty.
    std::string problem() const;
    /// Logs an error naming the asset when the authored clip is unplayable.
    void on_loaded() override;
};

}  // namespace eng::audio
