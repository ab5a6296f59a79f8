#pragma once
/// Analytics: what a publisher's analytics library offers the game. The host initialises it, starts
/// and ends sessions, and game code sends named events with parameters; every sink installed
/// receives each call (a file of JSON lines in the data folder, a publisher's library, memory in
/// tests).
///
///   eng::analytics::initialise();                    // raises on_initialised, once
///   eng::analytics::start();
///   eng::analytics::send("level_start", {{"level", 3}, {"mode", "story"}});
///   eng::analytics::end();
///
/// Each event carries the game time it was sent at (0 without a running clock).
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/event/event.h"

namespace eng::analytics {

/// A parameter's value: yes/no, whole number, number or text.
using Value = std::variant<bool, std::int64_t, double, std::string>;

struct Param {
    std::string name;
    Value value;

    Param(std::string n, bool v) : name(std::move(n)), value(v) {}
    Param(std::string n, int v) : name(std::move(n)), value(std::int64_t{v}) {}
    Param(std::string n, std::int64_t v) : name(std::move(n)), value(v) {}
    Param(std::string n, double v) : name(std::move(n)), value(v) {}
    Param(std::string n, float v) : name(std::move(n)), value(static_cast<double>(v)) {}
    Param(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    Param(std::string n, std::string_view v) : name(std::move(n)), value(std::string(v)) {}
    Param(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    friend bool operator==(const Param&, const Param&) = default;
};

/// One event as sinks receive it; the views live for the call only.
struct Record {
    /// Game seconds when it was sent.
    double time = 0;
    std::string_view name;
    std::span<const Param> params;
};

/// Where events go.
class Sink {
public:
    virtual ~Sink() = default;
    /// The service was initialised (or the sink joined an initialised service).
    virtual void initialise() {}
    /// A session started or ended, at game time `time`.
    virtual void start(double time) { (void)time; }
    virtual void end(double time) { (void)time; }
    virtual void send(const Record& record) = 0;
};

/// Joins a sink: it receives every later call (and `initialise`/`start` at once when the service
/// already is initialised or in a session). A sink must be removed before it is destroyed; the reset
/// between tests removes every sink.
void add_sink(Sink& sink);
void remove_sink(Sink& sink);

/// Initialises the sinks and raises `on_initialised`; later calls do nothing.
void initialise();
bool is_initialised();
/// Raised once, by the first `initialise`.
inline StaticEvent<> on_initialised;

/// Starts a session (initialising first when needed); nothing while one runs.
void start();
/// Ends the session; nothing when none runs.
void end();
bool in_session();

/// Sends an event to every sink.
void send(std::string_view name, std::span<const Param> params = {});
void send(std::string_view name, std::initializer_list<Param> params);

}  // namespace eng::analytics
