/*
 * Runs coroutines as tasks that the scheduler resumes phase by phase. start() runs a routine up to
 * its first wait; the awaiter records in the task what it waits for, and resume() checks that
 * record in each phase. A routine awaiting another forms a chain within one task, whose `leaf` is
 * the innermost routine and the one to resume. Handles pair a slot index with a generation, so a
 * handle to an ended routine finds nothing even after its slot is reused.
 */
#include "engine/routine/routine.h"

#include "engine/platform/log.h"
#include "engine/routine/frame_pool.h"
#include "engine/time/clock.h"

namespace eng {
namespace {
// The scheduler constructed last; handles ask it whether they are running.
RoutineScheduler* g_scheduler = nullptr;
}  // namespace

// ---- Routine ---------------------------------------------------------------------------------

void* Routine::promise_type::operator new(std::size_t size) { return detail::frame_allocate(size); }
void Routine::promise_type::operator delete(void* p, std::size_t size) { detail::frame_free(p, size); }

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown so that the handlers below can tell the exception's type.
        throw;
    } catch (const std::exception& e) {
        log::error(std::string("[Routine] a routine failed and was stopped: ") + e.what());
    } catch (...) {
        log::error("[Routine] a routine failed and was stopped");
    }
    // Ends the whole task: the final awaiter does not go back to a parent once this is set, so a
    // parent never sees a child's exception.
    if (task) task->stopped = true;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(handle_type h) noexcept {
    promise_type& p = h.promise();
    // A finished child hands control straight to its parent, which becomes the leaf again. A
    // finished root marks the task done, and the no-op handle returns control to run().
    if (p.task && !p.task->stopped && p.continuation) {
        p.task->leaf = handle_type::from_address(p.continuation.address());
        return p.continuation;
    }
    if (p.task && !p.continuation) p.task->done = true;
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(handle_type parent) noexcept {
    promise_type& child = h_.promise();
    // The child joins the parent's task and becomes its leaf, so later resumes reach it directly.
    // Returning its handle starts it at once.
    child.continuation = parent;
    child.task = parent.promise().task;
    if (child.task) child.task->leaf = h_;
    return h_;
}

// ---- waits -----------------------------------------------------------------------------------

bool WaitAwaiter::await_ready() const noexcept {
    switch (kind) {
        // A wait of zero or less goes on without suspending, and so does waiting for a routine
        // that has ended.
        case WaitKind::game_time:
        case WaitKind::real_time: return seconds <= 0;
        case WaitKind::routine: return !target.is_running();
        default: return false;
    }
}

void WaitAwaiter::await_suspend(Routine::handle_type h) noexcept {
    RoutineTask* t = h.promise().task;
    if (!t) return;
    RoutineScheduler& s = *t->scheduler;
    const Clock& clock = s.clock();
    t->wait = kind;
    switch (kind) {
        // The next frame at the earliest: a routine started during a pass is visited later in that
        // same pass, and would otherwise resume twice in one frame.
        case WaitKind::frame: t->until_frame = clock.frame_count() + 1; break;
        case WaitKind::game_time: t->until = clock.time_precise() + seconds; t->until_frame = clock.frame_count() + 1; break;
        case WaitKind::real_time: t->until = clock.real_time_precise() + seconds; t->until_frame = clock.frame_count() + 1; break;
        // resume() raises the counter before checking, so a wait begun at count 7 is ready in step
        // 8.
        case WaitKind::physics_step: t->until_step = s.physics_steps() + 1; break;
        case WaitKind::end_of_frame:
            // In frame 10 this means the end of frame 10, or of frame 11 when the end-of-frame
            // pass is already under way.
            t->until_frame = s.in_end_of_frame() ? clock.frame_count() + 1 : clock.frame_count();
            break;
        case WaitKind::routine: t->target = target; break;
        case WaitKind::none: break;
    }
}

bool RoutineHandle::is_running() const { return g_scheduler && g_scheduler->find(*this) != nullptr; }

// ---- scheduler -------------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler(const Clock& clock) : clock_(&clock) { g_scheduler = this; }

RoutineScheduler::~RoutineScheduler() {
    // A scheduler constructed later may have taken the global over, and then it must stay.
    if (g_scheduler == this) g_scheduler = nullptr;
    for (auto& t : tasks_)
        if (t->live && t->root) t->root.destroy();
}

RoutineTask* RoutineScheduler::find(RoutineHandle h) {
    if (h.generation == 0 || h.index >= tasks_.size()) return nullptr;
    RoutineTask& t = *tasks_[h.index];
    return t.live && t.generation == h.generation ? &t : nullptr;
}

std::size_t RoutineScheduler::running_count() const {
    std::size_t n = 0;
    for (const auto& t : tasks_) n += t->live ? 1 : 0;
    return n;
}

RoutineHandle RoutineScheduler::start(RoutineHost& host, Routine routine) {
    if (!routine.valid()) return {};
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(tasks_.size());
        // Tasks are allocated singly so that references to them survive when the list grows, as
        // when a running routine starts another.
        tasks_.push_back(std::make_unique<RoutineTask>());
    }
    RoutineTask& t = *tasks_[index];
    // The generation outlives the reset; otherwise old handles to this slot could match again.
    const std::uint32_t generation = t.generation;
    t = RoutineTask{};
    t.generation = generation;
    t.index = index;
    t.scheduler = this;
    t.live = true;
    t.root = routine.release();
    t.leaf = t.root;
    // finish() writes through this pointer, so a host's routines must be stopped before the host
    // goes away.
    t.host = &host;
    t.root.promise().task = &t;
    ++host.routine_count_;
    // Made and listed before the first run, since the routine may end within it; finish() then
    // changes the generation and counts the listed entry as stale.
    const RoutineHandle h{index, generation};
    order_.push_back(h);
    run(t);
    return h;
}

void RoutineScheduler::run(RoutineTask& t) {
    // While this is set, stop() only marks the task, because destroying a frame that is executing
    // is undefined. The mark takes effect below, once the routine suspends.
    t.running = true;
    t.wait = WaitKind::none;
    t.leaf.resume();
    t.running = false;
    if (t.done || t.stopped) finish(t);
}

void RoutineScheduler::finish(RoutineTask& t) {
    if (!t.live) return;
    t.live = false;
    auto root = t.root;
    t.root = {};
    t.leaf = {};
    if (t.host) --t.host->routine_count_;
    t.host = nullptr;
    // Makes existing handles stale: {3, 1} no longer matches slot 3 at generation 2. Zero is
    // skipped because find() takes it for no routine.
    if (++t.generation == 0) t.generation = 1;
    free_.push_back(t.index);
    ++stale_in_order_;
    // Destroyed last, from the local copy: destructors in the frame may call the scheduler, even
    // to start a routine in this slot.
    if (root) root.destroy();
}

void RoutineScheduler::stop(RoutineHandle h) {
    RoutineTask* t = find(h);
    if (!t) return;
    if (t->running) {
        t->stopped = true;
        return;
    }
    finish(*t);
}

void RoutineScheduler::stop_host(RoutineHost& host) {
    if (host.routine_count_ == 0) return;
    for (auto& p : tasks_) {
        RoutineTask& t = *p;
        if (!t.live || t.host != &host) continue;
        if (t.running) t.stopped = true;
        else finish(t);
    }
}

void RoutineScheduler::resume(Phase phase, const Clock& clock) {
    phase_ = phase;
    if (phase == Phase::physics_step) ++physics_steps_;
    in_end_of_frame_ = phase == Phase::end_of_frame;
    const std::uint64_t frame = clock.frame_count();
    // Indexed, with the size read each time, because a resumed routine may start others and so
    // append to the list.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        RoutineTask* t = find(order_[i]);
        if (!t || t->running) continue;
        bool ready = false;
        switch (t->wait) {
            case WaitKind::frame: ready = phase == Phase::frame && frame >= t->until_frame; break;
            case WaitKind::game_time:
                ready = phase == Phase::frame && frame >= t->until_frame && clock.time_precise() >= t->until;
                break;
            case WaitKind::real_time:
                ready = phase == Phase::frame && frame >= t->until_frame && clock.real_time_precise() >= t->until;
                break;
            case WaitKind::physics_step: ready = phase == Phase::physics_step && physics_steps_ >= t->until_step; break;
            case WaitKind::end_of_frame: ready = phase == Phase::end_of_frame && frame >= t->until_frame; break;
            // A waiter listed after its target can resume in the pass that ends the target; one
            // listed before it waits for the next frame pass.
            case WaitKind::routine: ready = phase == Phase::frame && !find(t->target); break;
            case WaitKind::none: break;
        }
        if (ready) run(*t);
    }
    in_end_of_frame_ = false;
    phase_ = Phase::frame;
    // Compacts only after the loop, as removal shifts indices. With 65 stale entries a list of 100
    // is compacted, one of 200 is not.
    if (stale_in_order_ > 64 && stale_in_order_ * 2 > order_.size()) {
        std::erase_if(order_, [&](RoutineHandle h) { return !find(h); });
        stale_in_order_ = 0;
    }
}

}  // namespace eng
