#pragma once
/// The recording device: counts every haptic by kind and by preset and keeps the most recent ones
/// with the frame and game time they were asked for. Fixed storage: recording never allocates.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/haptics/haptics.h"

namespace eng::haptics {

class Recorder final : public Device {
public:
    /// How many of the latest requests are kept.
    static constexpr std::size_t capacity = 64;

    struct Entry {
        Haptic haptic;
        /// The frame number and game time of the request (0 without a running clock).
        std::uint64_t frame = 0;
        double time = 0;
    };

    void play(const Haptic& haptic) override;

    std::uint64_t total() const { return total_; }
    std::uint64_t count(Kind kind) const { return by_kind_[static_cast<std::size_t>(kind)]; }
    /// Preset taps of one preset.
    std::uint64_t count(Preset preset) const { return by_preset_[static_cast<std::size_t>(preset)]; }
    /// The latest request, or null before the first.
    const Entry* last() const;
    /// The kept requests, oldest first (at most `capacity`).
    std::vector<Entry> recent() const;
    void clear();

private:
    std::array<Entry, capacity> ring_{};
    std::size_t next_ = 0;
    std::size_t size_ = 0;
    std::uint64_t total_ = 0;
    std::array<std::uint64_t, kind_count> by_kind_{};
    std::array<std::uint64_t, preset_count> by_preset_{};
};

}  // namespace eng::haptics
