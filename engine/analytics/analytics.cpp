#include "engine/analytics/analytics.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "engine/platform/static_registry.h"
#include "engine/time/clock.h"

namespace eng::analytics {
namespace {

struct State {
    std::vector<Sink*> sinks;
    bool initialised = false;
    bool in_session = false;
};

State& state() {
    static State s;
    static const bool reset_registered [[maybe_unused]] = [] {
        static_registry::add([] { state() = State{}; });
        return true;
    }();
    return s;
}

double now() { return time::has_running_clock() ? time::running_clock().time_precise() : 0.0; }

/// Calls `f` on each sink; a sink removed by an earlier one in the same call is skipped. The list
/// is walked in a copy kept per nesting level (a sink may send), so a record allocates nothing.
template <class F>
void each_sink(F f) {
    thread_local std::deque<std::vector<Sink*>> copies;  // a deque: growing keeps the others in place
    thread_local std::size_t depth = 0;
    if (copies.size() <= depth) copies.emplace_back();
    std::vector<Sink*>& sinks = copies[depth];
    sinks.assign(state().sinks.begin(), state().sinks.end());
    ++depth;
    struct Leave {
        std::size_t& depth;
        ~Leave() { --depth; }
    } leave{depth};
    for (Sink* s : sinks)
        if (std::find(state().sinks.begin(), state().sinks.end(), s) != state().sinks.end()) f(*s);
}

}  // namespace

void add_sink(Sink& sink) {
    State& s = state();
    if (std::find(s.sinks.begin(), s.sinks.end(), &sink) != s.sinks.end()) return;
    s.sinks.push_back(&sink);
    if (s.initialised) sink.initialise();
    if (s.in_session) sink.start(now());
}

void remove_sink(Sink& sink) { std::erase(state().sinks, &sink); }

void initialise() {
    State& s = state();
    if (s.initialised) return;
    s.initialised = true;
    each_sink([](Sink& k) { k.initialise(); });
    on_initialised.raise();
}

bool is_initialised() { return state().initialised; }

void start() {
    initialise();
    State& s = state();
    if (s.in_session) return;
    s.in_session = true;
    const double t = now();
    each_sink([t](Sink& k) { k.start(t); });
}

void end() {
    State& s = state();
    if (!s.in_session) return;
    s.in_session = false;
    const double t = now();
    each_sink([t](Sink& k) { k.end(t); });
}

bool in_session() { return state().in_session; }

void send(std::string_view name, std::span<const Param> params) {
    const Record record{now(), name, params};
    each_sink([&record](Sink& k) { k.send(record); });
}

void send(std::string_view name, std::initializer_list<Param> params) {
    send(name, std::span<const Param>(params.begin(), params.size()));
}

}  // namespace eng::analytics
