#pragma once
// The progression report of a run: the counters of what happened, a timeline of the moments that
// matter, and the counters sampled over game time for the plot.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/data_override.h"

namespace app {

/// What a run counts. The report holds the values at the end and samples of them over game time,
/// both written under the same keys.
struct RunCounters {
    int sheep_queued = 0;
    int sheep_sheared = 0;
    std::array<long long, 3> wool_produced{};
    int customers_served = 0;
    long long coins_earned = 0;
    long long coins_spent = 0;
    long long coins_balance = 0;
    int tiles_bought = 0;
    int upgrades_bought = 0;
    /// Wool (every colour) that shearing machines put on their plates.
    long long machine_wool = 0;
    /// Scene objects alive (shown or hidden).
    long long objects = 0;
    /// Levels started (the tap on tap-to-play).
    int levels_started = 0;
    /// Sounds the farm's audio manager started (one-shots and loops).
    long long sounds_played = 0;
    /// Haptic requests sent to the haptics service (taps and vibrations).
    long long vibrations_sent = 0;

    long long WoolTotal() const { return wool_produced[0] + wool_produced[1] + wool_produced[2]; }
};

struct RunReport : RunCounters {
    struct Moment {
        double t = 0;        ///< game seconds
        std::string event;   ///< e.g. "tile_bought", "first_sheep_sheared"
        std::string detail;  ///< what, in words
    };
    /// A level that belongs to one owner (a machine's speed).
    struct OwnerLevel {
        std::string owner;    ///< the owner's scene object
        std::string upgrade;  ///< the upgrade asset
        int level = 0;
        bool operator==(const OwnerLevel&) const = default;
    };
    /// The farm's state the save carries from run to run.
    struct Snapshot {
        long long coins = 0;
        int tiles_built = 0;
        /// Upgrades bought for the whole farm (at the station or on upgrade pads) → level, in asset
        /// order; then each non-tile pad's next price ("<pad> price").
        std::vector<std::pair<std::string, int>> levels;
        std::vector<OwnerLevel> owner_levels;
        long long paid_into_pads = 0;  ///< coins paid towards tiles and upgrade levels not bought yet
        bool operator==(const Snapshot&) const = default;
    };
    struct Sample {
        double t = 0;  ///< game seconds
        RunCounters counters;
    };
    /// The wool colours, in report order.
    static constexpr std::array<const char*, 3> colours{"white", "black", "purple"};

    std::uint64_t seed = 0;
    std::string scene;
    double game_seconds = 0;
    long long frames = 0;
    double wall_seconds = 0;
    std::vector<eng::DataOverride> overrides;  ///< the content overrides the run played with
    /// Levels bought per upgrade kind (the upgrade asset's name), in the order first bought.
    std::vector<std::pair<std::string, int>> upgrades_bought_by_kind;
    /// Sounds started per kind (the audio manager's clip field), in the order first heard.
    std::vector<std::pair<std::string, long long>> sounds_by_kind;
    /// Haptic requests per kind ("preset", "transient", "vibration") and per preset tap
    /// ("light_impact", ...), those sent at least once.
    std::vector<std::pair<std::string, long long>> vibrations_by_kind;
    Snapshot start, end;
    /// A tutorial step completed in this run.
    struct TutorialStep {
        std::string step;  ///< the step asset's name
        double t = 0;      ///< game seconds
    };
    std::vector<TutorialStep> tutorial;
    std::vector<Moment> timeline;
    std::vector<Sample> samples;

    double RealTimeFactor() const { return wall_seconds > 0 ? game_seconds / wall_seconds : 0; }
    /// Counts one more level of `kind`.
    void CountUpgrade(const std::string& kind, int levels);

    /// The report as a JSON text (the keys named in the README, `timeline` last but one).
    std::string ToJson() const;
    /// A few lines for a person: the main counters.
    std::string Summary() const;
    /// An SVG picture of coins, wool produced and tiles bought over game time.
    std::string ToSvg() const;
};

/// Writes `text` to `path`: a file is replaced atomically, a terminal or pipe is written into.
/// Returns an empty string or what went wrong.
std::string WriteTextFile(const std::string& path, const std::string& text);

}  // namespace app
