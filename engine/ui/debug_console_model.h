#pragma once
/// What the developer console shows, kept apart from the window that draws it: whether it is
/// open, the recent log lines (newest first), the frame rate, and the commands it offers as
/// buttons (each with the key that also runs it). Game code fills it; the window's overlay draws
/// it while it is open. One per process; the reset between tests empties it.
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/log.h"

namespace eng::ui::debug {

struct ConsoleLine {
    log::Level level;
    std::string text;
};

struct ConsoleCommand {
    std::string name;
    /// Shown beside the name, such as "1".
    std::string key;
    std::function<void()> run;
};

class ConsoleModel {
  public:
    bool open = false;
    /// Filters of the log view.
    bool show_info = true, show_warnings = true, show_errors = true;
    std::string text_filter;
    float fps = 0, average_fps = 0;
    std::size_t max_lines = 500;

    void toggle() { open = !open; }
    /// Puts `text` in front of the older lines, dropping the oldest past `max_lines`.
    void add_line(log::Level level, std::string text);
    const std::deque<ConsoleLine>& lines() const { return lines_; }
    /// Whether the filters let `line` through.
    bool passes(const ConsoleLine& line) const;
    void clear_lines() { lines_.clear(); }

    /// Adds a command, or replaces the one of the same name.
    void set_command(ConsoleCommand command);
    void remove_command(const std::string& name);
    const std::vector<ConsoleCommand>& commands() const { return commands_; }
    /// Runs the command of that name; false when there is none.
    bool run(const std::string& name);

    void reset();

  private:
    std::deque<ConsoleLine> lines_;
    std::vector<ConsoleCommand> commands_;
};

/// The process-wide console.
ConsoleModel& console();

}  // namespace eng::ui::debug
