#pragma once
// Counts heap allocations in the benchmark executable (global operator new is replaced there), and
// checks that a benchmark's steady state allocates nothing.
#include <cstdint>

namespace benchmark {
class State;
}

namespace bench {

/// Allocations made by this process so far.
std::uint64_t allocations();
/// Bytes those allocations asked for.
std::uint64_t allocated_bytes();

/// While on, every allocation writes its call stack to standard error.
void trace_allocations(bool on);

/// Watches the timed loop of a benchmark whose steady state must not allocate. Make it right
/// before the loop and call `Report` right after it: it sets the counters `allocs_per_iter` and
/// `bytes_per_iter`, and when the loop allocated more than `allowed` times per iteration (0: at
/// all) it fails the benchmark with a message giving both (set WK_BENCH_ALLOW_ALLOCS=1 to keep the
/// timings of a run that allocates, and WK_BENCH_TRACE_ALLOCS=1 to have each allocation of the
/// loop print its call stack). A ceiling above 0 holds a benchmark at what it has reached while a
/// known source is left (bench/README.md lists them).
class AllocationCheck {
public:
    explicit AllocationCheck(benchmark::State& state, double allowed = 0.0);
    void Report();

private:
    benchmark::State& state_;
    std::uint64_t allocations_;
    std::uint64_t bytes_;
    double allowed_;
};

}  // namespace bench
