/*
 * Keeps the console's log lines and commands in memory and decides which lines pass the filters.
 * Lines go in at the front and fall off the back, while commands are found by a linear search on
 * their name, which `set_command` keeps unique.
 */
#include "engine/ui/debug_console_model.h"

#include <algorithm>

#include "engine/platform/static_registry.h"

namespace eng::ui::debug {

void ConsoleModel::add_line(log::Level level, std::string text) {
    lines_.push_front({level, std::move(text)});
    while (lines_.size() > max_lines)
        lines_.pop_back();
}

bool ConsoleModel::passes(const ConsoleLine& line) const {
    switch (line.level) {
        case log::Level::info:
            if (!show_info) return false;
            break;
        case log::Level::warning:
            if (!show_warnings) return false;
            break;
        case log::Level::error:
            if (!show_errors) return false;
            break;
    }
    return text_filter.empty() || line.text.find(text_filter) != std::string::npos;
}

void ConsoleModel::set_command(ConsoleCommand command) {
    for (auto& c : commands_)
        if (c.name == command.name) {
            // Replaced in its slot, so the command keeps its place in the order of `commands`.
            c = std::move(command);
            return;
        }
    commands_.push_back(std::move(command));
}

void ConsoleModel::remove_command(const std::string& name) {
    std::erase_if(commands_, [&](const ConsoleCommand& c) { return c.name == name; });
}

bool ConsoleModel::run(const std::string& name) {
    for (const auto& c : commands_)
        if (c.name == name) {
            // A command with an empty function still counts as found; calling it would throw
            // std::bad_function_call.
            if (c.run) c.run();
            return true;
        }
    return false;
}

void ConsoleModel::reset() {
    *this = ConsoleModel{};
}

ConsoleModel& console() {
    static ConsoleModel model;
    // Being static, this adds the reset hook once, on the first call, however often the console is
    // fetched.
    static const bool registered [[maybe_unused]] = (static_registry::add([] { model.reset(); }), true);
    return model;
}

}  // namespace eng::ui::debug
