#pragma once
// The progression report of a run: the counters of what happened, a timeline of the moments that
// matter, and the counters sampled over game time for the plot.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct RunReport {
    struct Moment {
        double t = 0;        ///< game seconds
        std::string event;   ///< e.g. "tile_bought", "first_sheep_sheared"
        std::string detail;  ///< what, in words
    };
    /// The farm's state the save carries from run to run.
    struct Snapshot {
        long long coins = 0;
        int tiles_built = 0;
        std::vector<std::pair<std::string, int>> levels;  ///< upgrade name → level, in asset order
        bool operator==(const Snapshot&) const = default;
    };
    struct Sample {
        double t = 0;
        long long coins = 0;  ///< balance
        long long wool = 0;   ///< produced so far, every colour
        int tiles = 0;        ///< bought so far
    };
    /// The wool colours, in report order.
    static constexpr std::array<const char*, 3> colours{"white", "black", "purple"};

    std::uint64_t seed = 0;
    std::string scene;
    double game_seconds = 0;
    long long frames = 0;
    double wall_seconds = 0;
    int sheep_queued = 0;
    int sheep_sheared = 0;
    std::array<long long, 3> wool_produced{};
    int customers_served = 0;
    long long coins_earned = 0;
    long long coins_spent = 0;
    long long coins_balance = 0;
    int tiles_bought = 0;
    int upgrades_bought = 0;
    int levels_started = 0;
    Snapshot start, end;
    std::vector<Moment> timeline;
    std::vector<Sample> samples;

    double RealTimeFactor() const { return wall_seconds > 0 ? game_seconds / wall_seconds : 0; }
    long long WoolTotal() const { return wool_produced[0] + wool_produced[1] + wool_produced[2]; }

    /// The report as a JSON text (the keys named in the README, `timeline` last but one).
    std::string ToJson() const;
    /// A few lines for a person: the main counters.
    std::string Summary() const;
    /// An SVG picture of coins, wool produced and tiles bought over game time.
    std::string ToSvg() const;
};

/// Writes `text` to `path` (atomically). Returns an empty string or what went wrong.
std::string WriteTextFile(const std::string& path, const std::string& text);

}  // namespace app
