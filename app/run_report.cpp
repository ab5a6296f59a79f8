/*
 * Turns a filled RunReport into JSON for tools, a short text for a person and an SVG with three
 * charts, and writes a text to disk. The three renderers are const and only read the report, so
 * counters, samples and snapshots must be complete before they are called. JSON and SVG both draw
 * on the samples, while the text summary uses only the final values. CountUpgrade is the one
 * method here that changes the report.
 */
#include "app/run_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/files.h"

namespace app {
namespace {

/// Adds the counters to `j` under their report keys.
void WriteCounters(nlohmann::ordered_json& j, const RunCounters& c) {
    j["sheep_queued"] = c.sheep_queued;
    j["sheep_sheared"] = c.sheep_sheared;
    nlohmann::ordered_json wool = nlohmann::ordered_json::object();
    // Colour names and wool counts are paired by index, so both arrays must keep the same order:
    // index 1 is black in each.
    for (std::size_t i = 0; i < RunReport::colours.size(); ++i) wool[RunReport::colours[i]] = c.wool_produced[i];
    j["wool_produced"] = wool;
    j["customers_served"] = c.customers_served;
    j["coins_earned"] = c.coins_earned;
    j["coins_spent"] = c.coins_spent;
    j["coins_balance"] = c.coins_balance;
    j["tiles_bought"] = c.tiles_bought;
    j["upgrades_bought"] = c.upgrades_bought;
    j["machine_wool"] = c.machine_wool;
    j["objects"] = c.objects;
    j["levels_started"] = c.levels_started;
    j["sounds_played"] = c.sounds_played;
    j["vibrations_sent"] = c.vibrations_sent;
}

}  // namespace

// The ordered JSON type keeps insertion order, so the order of the statements is the order of keys
// in the report.
std::string RunReport::ToJson() const {
    nlohmann::ordered_json j;
    j["seed"] = seed;
    j["scene"] = scene;
    // Each override's value is itself JSON text and is parsed, so 2.5 appears as a number, not as
    // a quoted string. Malformed text makes parse throw, and no report is returned.
    nlohmann::ordered_json set = nlohmann::ordered_json::array();
    for (const eng::DataOverride& o : overrides)
        set.push_back({{"file", o.file}, {"path", o.path}, {"value", nlohmann::ordered_json::parse(o.value)}});
    j["overrides"] = set;
    j["game_seconds"] = game_seconds;
    j["frames"] = frames;
    j["wall_seconds"] = wall_seconds;
    j["real_time_factor"] = RealTimeFactor();
    // The report derives from RunCounters, so the final totals go through the same writer as each
    // sample and the keys cannot drift apart.
    WriteCounters(j, *this);
    nlohmann::ordered_json byKind = nlohmann::ordered_json::object();
    for (const auto& [kind, n] : upgrades_bought_by_kind) byKind[kind] = n;
    j["upgrades_bought_by_kind"] = byKind;
    nlohmann::ordered_json sounds = nlohmann::ordered_json::object();
    for (const auto& [kind, n] : sounds_by_kind) sounds[kind] = n;
    j["sounds_by_kind"] = sounds;
    nlohmann::ordered_json vibrations = nlohmann::ordered_json::object();
    for (const auto& [kind, n] : vibrations_by_kind) vibrations[kind] = n;
    j["vibrations_by_kind"] = vibrations;
    auto snapshot = [](const Snapshot& s) {
        nlohmann::ordered_json levels = nlohmann::ordered_json::object();
        for (const auto& [name, level] : s.levels) levels[name] = level;
        // One owner may have several upgrades, so these are array entries rather than an object
        // keyed by owner.
        nlohmann::ordered_json owned = nlohmann::ordered_json::array();
        for (const OwnerLevel& o : s.owner_levels)
            owned.push_back({{"owner", o.owner}, {"upgrade", o.upgrade}, {"level", o.level}});
        return nlohmann::ordered_json{{"coins", s.coins},   {"tiles_built", s.tiles_built},
                                      {"levels", levels},   {"owner_levels", owned},
                                      {"paid_into_pads", s.paid_into_pads}};
    };
    j["start"] = snapshot(start);
    j["end"] = snapshot(end);
    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    for (const TutorialStep& s : tutorial) steps.push_back({{"step", s.step}, {"t", s.t}});
    j["tutorial"] = steps;
    nlohmann::ordered_json line = nlohmann::ordered_json::array();
    for (const Moment& m : timeline) line.push_back({{"t", m.t}, {"event", m.event}, {"detail", m.detail}});
    j["timeline"] = line;
    nlohmann::ordered_json samples_json = nlohmann::ordered_json::array();
    for (const Sample& s : samples) {
        nlohmann::ordered_json sample{{"t", s.t}};
        WriteCounters(sample, s.counters);
        samples_json.push_back(std::move(sample));
    }
    j["samples"] = samples_json;
    // By default dump throws if a string is not valid UTF-8.
    return j.dump(2) + "\n";
}

// Raises the total and the kind's own entry by the same amount. Buying 1 and then 2 levels of one
// kind adds 3 to the total and leaves a single entry of 3.
void RunReport::CountUpgrade(const std::string& kind, int levels) {
    upgrades_bought += levels;
    for (auto& [name, n] : upgrades_bought_by_kind)
        if (name == kind) {
            n += levels;
            return;
        }
    // Reached only when no entry matched; appending keeps the kinds in the order first bought.
    upgrades_bought_by_kind.emplace_back(kind, levels);
}

std::string RunReport::Summary() const {
    std::ostringstream out;
    char rtf[32];
    // Rounded to a whole number: 600 game seconds in 8 wall seconds gives 75. Without a positive
    // wall time the factor is 0.
    std::snprintf(rtf, sizeof rtf, "%.0f", RealTimeFactor());
    out << "woldkeep: played " << game_seconds << " s of game time in " << frames << " frames (" << rtf
        << " x real time, seed " << seed << ")\n"
        << "  sheep queued " << sheep_queued << ", sheared " << sheep_sheared << "; wool produced white "
        << wool_produced[0] << ", black " << wool_produced[1] << ", purple " << wool_produced[2] << "\n"
        << "  customers served " << customers_served << "; coins earned " << coins_earned << ", spent "
        << coins_spent << ", balance " << coins_balance << "\n"
        << "  tiles bought " << tiles_bought << ", upgrades bought " << upgrades_bought << " ("
        << upgrades_bought_by_kind.size() << " kinds); the machines made " << machine_wool << " wool\n";
    return out.str();
}

namespace {

struct Series {
    const char* name;
    const char* colour;
    // A plain function pointer, so the lambdas that fill it must not capture anything.
    long long (*value)(const RunReport::Sample&);
};

std::string Num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

}  // namespace

std::string RunReport::ToSvg() const {
    // Three stacked charts sharing the time axis, each scaled to its own maximum.
    const Series series[] = {
        {"coins (balance)", "#d4a017", [](const Sample& s) { return s.counters.coins_balance; }},
        {"wool produced", "#5b7db1", [](const Sample& s) { return s.counters.WoolTotal(); }},
        {"tiles bought", "#3c8d3c", [](const Sample& s) { return static_cast<long long>(s.counters.tiles_bought); }},
    };
    const double width = 720, chartHeight = 160, left = 70, right = 20, top = 40, gap = 40;
    const double height = top + 3 * chartHeight + 2 * gap + 50;
    // The last sample may lie past game_seconds, so the later one sets the axis. The floor of 1
    // keeps the division by tMax valid for an empty run.
    const double tMax = std::max(1.0, samples.empty() ? game_seconds : std::max(game_seconds, samples.back().t));
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << left << "\" y=\"22\" font-size=\"15\">Woldkeep run, seed " << seed << ", "
        << Num(game_seconds / 60.0) << " game minutes</text>\n";
    for (int k = 0; k < 3; ++k) {
        const Series& s = series[k];
        // Chart tops fall at 40, 240 and 440.
        const double y0 = top + k * (chartHeight + gap);
        // Starting at 1 avoids dividing by zero when a series never rises above 0; its line then
        // runs along the bottom.
        long long vMax = 1;
        for (const Sample& p : samples) vMax = std::max(vMax, s.value(p));
        const double plotWidth = width - left - right;
        svg << "<g>\n<rect x=\"" << left << "\" y=\"" << y0 << "\" width=\"" << plotWidth << "\" height=\""
            << chartHeight << "\" fill=\"none\" stroke=\"#999\"/>\n"
            << "<text x=\"" << left + 6 << "\" y=\"" << y0 + 16 << "\" fill=\"" << s.colour << "\">" << s.name
            << "</text>\n"
            << "<text x=\"" << left - 6 << "\" y=\"" << y0 + 10 << "\" text-anchor=\"end\">" << vMax << "</text>\n"
            << "<text x=\"" << left - 6 << "\" y=\"" << y0 + chartHeight << "\" text-anchor=\"end\">0</text>\n";
        svg << "<polyline fill=\"none\" stroke=\"" << s.colour << "\" stroke-width=\"2\" points=\"";
        for (const Sample& p : samples) {
            // The plot is 630 wide, so a sample at 300 s of 600 lands at 70 + 315 = 385.
            const double x = left + plotWidth * (p.t / tMax);
            // SVG's y grows downwards, hence the inversion: 25 of a maximum 100 in the first chart
            // gives 40 + 160 * 0.75 = 160.
            const double y = y0 + chartHeight * (1.0 - static_cast<double>(s.value(p)) / static_cast<double>(vMax));
            svg << Num(x) << "," << Num(y) << " ";
        }
        svg << "\"/>\n</g>\n";
    }
    const double axisY = top + 3 * chartHeight + 2 * gap + 20;
    // Five labels split the axis into quarters; for 600 s they read 0.0, 2.5, 5.0, 7.5 and 10.0
    // min.
    for (int i = 0; i <= 4; ++i) {
        const double t = tMax * i / 4.0;
        svg << "<text x=\"" << Num(left + (width - left - right) * i / 4.0) << "\" y=\"" << axisY
            << "\" text-anchor=\"middle\">" << Num(t / 60.0) << " min</text>\n";
    }
    svg << "<text x=\"" << width / 2 << "\" y=\"" << axisY + 20 << "\" text-anchor=\"middle\">game time</text>\n</svg>\n";
    return svg.str();
}

std::string WriteTextFile(const std::string& path, const std::string& text) {
    try {
        // A terminal or pipe (`--report /dev/stdout`) is written into; it cannot be replaced.
        std::error_code ec;
        // With the error code overload a missing path does not throw; its type is neither device
        // nor pipe, so it takes the atomic branch.
        const auto type = std::filesystem::status(path, ec).type();
        if (type == std::filesystem::file_type::character || type == std::filesystem::file_type::fifo)
            eng::files::write_all_text(path, text);
        else
            eng::files::write_file_atomic(path, text);
    } catch (const eng::files::FileError& e) {
        // Only FileError becomes a returned message; other exceptions pass to the caller.
        return e.what();
    }
    return {};
}

}  // namespace app
