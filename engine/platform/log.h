#pragma once
/// The engine log: information, warning and error lines, printed to standard error and raised to
/// listeners (the log-message event). Tests capture lines with `log::Capture`.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::log {

enum class Level : std::uint8_t { info, warning, error };

/// "info", "warning" or "error".
std::string_view level_name(Level level);

void info(std::string_view message);
void warning(std::string_view message);
void error(std::string_view message);
void write(Level level, std::string_view message);

/// Called for every line, in subscription order, before it is printed.
using Listener = std::function<void(Level, std::string_view)>;
/// Returns a token for `remove_listener`.
std::uint64_t add_listener(Listener listener);
void remove_listener(std::uint64_t token);

/// Lines below this level are neither printed nor raised. Default: info.
void set_min_level(Level level);
/// Whether a line of `level` would be printed or raised (so that callers can skip building it).
bool enabled(Level level);
/// Whether lines go to standard error (default true). Listeners are called either way.
void set_print(bool print);

/// One captured line.
struct Line {
    Level level;
    std::string text;
};

/// Collects every line written while it lives; stops printing them meanwhile.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    /// True when some line of that level contains `fragment`.
    bool contains(std::string_view fragment, Level level) const;
    bool contains(std::string_view fragment) const;
    std::size_t count(Level level) const;
    void clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    std::uint64_t token_;
    bool was_printing_;
};

}  // namespace eng::log
