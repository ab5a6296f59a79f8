/*
 * Passes log lines that reach a minimum level to registered listeners and then, if printing is on,
 * to standard error. The listeners, the threshold and the print switch live in one function-local
 * state, created on first use, which the free functions and `Capture` share. `Capture` is itself a
 * listener: its constructor registers it and turns printing off, and its destructor undoes both.
 */
#include "engine/platform/log.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/static_registry.h"

namespace eng::log {
namespace {

struct Entry {
    std::uint64_t token;
    Listener listener;
};

struct State {
    std::vector<Entry> listeners;
    std::uint64_t next_token = 1;
    Level min_level = Level::info;
    bool print = true;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

std::string_view level_name(Level level) {
    switch (level) {
        case Level::info: return "info";
        case Level::warning: return "warning";
        case Level::error: return "error";
    }
    // Reached when `level` holds a value outside the enumerators.
    return "info";
}

void write(Level level, std::string_view message) {
    State& s = state();
    if (level < s.min_level) return;
    // A snapshot, so a listener may subscribe or unsubscribe while it is called.
    auto snapshot = s.listeners;
    // Because of the copy, a listener added during this loop first hears the next line, and one
    // removed during it still gets this line.
    for (auto& e : snapshot) e.listener(level, message);
    if (s.print) {
        // A `string_view` need not end in a zero byte, so the lengths go in as `%.*s` precisions.
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(level_name(level).size()),
                     level_name(level).data(), static_cast<int>(message.size()), message.data());
    }
}

void info(std::string_view message) { write(Level::info, message); }
void warning(std::string_view message) { write(Level::warning, message); }
void error(std::string_view message) { write(Level::error, message); }

std::uint64_t add_listener(Listener listener) {
    State& s = state();
    // Tokens count up from 1, so removing one listener leaves the tokens of the others valid.
    s.listeners.push_back({s.next_token, std::move(listener)});
    return s.next_token++;
}

void remove_listener(std::uint64_t token) {
    auto& v = state().listeners;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Entry& e) { return e.token == token; }), v.end());
}

void set_min_level(Level level) { state().min_level = level; }
bool enabled(Level level) { return level >= state().min_level; }
void set_print(bool print) { state().print = print; }

Capture::Capture() : was_printing_(state().print) {
    // The lambda holds `this`, so the object has to stay at its address until the destructor
    // unregisters it. The text is copied because the view belongs to the caller of `write`.
    token_ = add_listener([this](Level level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
    state().print = false;
}

Capture::~Capture() {
    remove_listener(token_);
    // Puts back the saved setting rather than true: an inner capture saved false, so the outer one
    // stays silent after the inner ends.
    state().print = was_printing_;
}

bool Capture::contains(std::string_view fragment, Level level) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    });
}

bool Capture::contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

std::size_t Capture::count(Level level) const {
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level; }));
}

}  // namespace eng::log
