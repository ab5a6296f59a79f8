#pragma once
/// Timed routines: C++20 coroutines hosted by a component.
///
///   eng::Routine Blink(eng::SceneObject& o) {
///       for (;;) { o.set_active(!o.active_self()); co_await eng::wait_seconds(0.5f); }
///   }
///   auto handle = component.start_routine(Blink(obj));
///
/// A routine is lazy: calling the function makes it, `start_routine` runs it at once up to its
/// first suspension. It suspends with `co_await next_frame()`, `wait_seconds(s)` (game time),
/// `wait_seconds_realtime(s)`, `next_physics_step()`, `end_of_frame()`, `co_await other()` (runs
/// another routine nested, continuing in the same step when it ends without suspending) or
/// `co_await handle` (waits for an already started routine). It stops silently — its remaining
/// steps never run — when stopped, when its host component is destroyed or when the host's object
/// is deactivated. A frame wait always resumes in a later frame, never in the same one.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routine/routine_host.h"

namespace eng {

class Clock;
struct RoutineTask;
class RoutineScheduler;

/// Identifies a started routine. False once it has ended or was stopped.
struct RoutineHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool is_running() const;
    explicit operator bool() const { return is_running(); }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using handle_type = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(handle_type h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> continuation;
        RoutineTask* task = nullptr;
        Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(h_); }
    /// Gives up ownership of the coroutine frame.
    handle_type release() {
        auto h = h_;
        h_ = {};
        return h;
    }

    // Awaiting a routine runs it nested.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(handle_type parent) noexcept;
    void await_resume() const noexcept {}

private:
    explicit Routine(handle_type h) : h_(h) {}
    handle_type h_;
};

/// What a suspended routine waits for.
enum class WaitKind : std::uint8_t { none, frame, game_time, real_time, physics_step, end_of_frame, routine };

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    RoutineHandle target{};
    bool await_ready() const noexcept;
    void await_suspend(Routine::handle_type h) noexcept;
    void await_resume() const noexcept {}
};

/// Resumes in the next frame.
inline WaitAwaiter next_frame() { return {WaitKind::frame}; }
/// Resumes at the first frame whose game time is at least now + `seconds` (at once when <= 0).
inline WaitAwaiter wait_seconds(float seconds) { return {WaitKind::game_time, seconds}; }
/// As `wait_seconds`, on real time (ignores the time scale).
inline WaitAwaiter wait_seconds_realtime(float seconds) { return {WaitKind::real_time, seconds}; }
/// Resumes after the next physics step.
inline WaitAwaiter next_physics_step() { return {WaitKind::physics_step}; }
/// Resumes at the end of this frame (of the next one when already there).
inline WaitAwaiter end_of_frame() { return {WaitKind::end_of_frame}; }
/// Resumes once the given routine has ended (at once when it already has).
inline WaitAwaiter wait_for(RoutineHandle h) { return {WaitKind::routine, 0, h}; }

/// One started routine (internal to the scheduler).
struct RoutineTask {
    Routine::handle_type root;
    Routine::handle_type leaf;
    RoutineHost* host = nullptr;
    WaitKind wait = WaitKind::none;
    double until = 0;
    std::uint64_t until_frame = 0;
    std::uint64_t until_step = 0;
    RoutineHandle target{};
    RoutineScheduler* scheduler = nullptr;
    std::uint32_t generation = 1;
    std::uint32_t index = 0;
    bool live = false;
    bool running = false;
    bool done = false;
    bool stopped = false;
};

/// Runs the routines of one world.
class RoutineScheduler {
public:
    enum class Phase : std::uint8_t { frame, physics_step, end_of_frame };

    /// The newest scheduler is the one handles ask whether they are running.
    explicit RoutineScheduler(const Clock& clock);
    ~RoutineScheduler();
    const Clock& clock() const { return *clock_; }

    /// Runs `routine` to its first suspension, hosted by `host` (whose owner checks that it may
    /// host one).
    RoutineHandle start(RoutineHost& host, Routine routine);
    void stop(RoutineHandle h);
    void stop_host(RoutineHost& host);
    /// Resumes every routine whose wait is over in this phase, in start order.
    void resume(Phase phase, const Clock& clock);
    RoutineTask* find(RoutineHandle h);
    std::size_t running_count() const;

    /// Used by the awaiters.
    std::uint64_t physics_steps() const { return physics_steps_; }
    Phase phase() const { return phase_; }
    bool in_end_of_frame() const { return in_end_of_frame_; }

private:
    void run(RoutineTask& t);
    void finish(RoutineTask& t);
    const Clock* clock_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::vector<std::uint32_t> free_;
    std::vector<RoutineHandle> order_;
    std::uint64_t physics_steps_ = 0;
    Phase phase_ = Phase::frame;
    bool in_end_of_frame_ = false;
    std::size_t stale_in_order_ = 0;
};

}  // namespace eng
