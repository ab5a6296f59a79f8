/*
 * Replaces the global new and delete with malloc and free, adding to running totals on the way.
 * Frees subtract nothing, so the totals only grow and callers compare two readings.
 */
#include "bench/alloc_counter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
// Relaxed order is enough, as no other data is published through these values.
std::atomic<std::uint64_t> g_allocations{0};
std::atomic<std::uint64_t> g_bytes{0};
std::atomic<bool> g_tracing{false};
// Stops a trace from tracing itself if backtrace allocates; being per thread, it leaves other
// threads' traces alone.
thread_local bool t_in_trace = false;

// Writes the call stack of an allocation to standard error (addresses; `addr2line -f -C -e` names them).
void TraceAllocation(std::size_t size) {
    if (t_in_trace) return;
    t_in_trace = true;
    void* frames[32];
    const int n = backtrace(frames, 32);
    char line[64];
    const int len = std::snprintf(line, sizeof line, "-- allocation of %zu bytes\n", size);
    if (len > 0) (void)!write(2, line, static_cast<std::size_t>(len));
    // Writes straight to the descriptor, where backtrace_symbols would return a malloc'ed array.
    backtrace_symbols_fd(frames, n, 2);
    t_in_trace = false;
}
}  // namespace

void bench::trace_allocations(bool on) { g_tracing.store(on, std::memory_order_relaxed); }

std::uint64_t bench::allocations() { return g_allocations.load(std::memory_order_relaxed); }
std::uint64_t bench::allocated_bytes() { return g_bytes.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(size, std::memory_order_relaxed);
    if (g_tracing.load(std::memory_order_relaxed)) TraceAllocation(size);
    // malloc(0) may return null, which would look like a failure.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards, so an array is counted once.
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
