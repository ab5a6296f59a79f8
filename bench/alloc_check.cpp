/*
 * Measures the heap use of a benchmark loop as the difference between two readings of the
 * process-wide totals, one in the constructor and one in Report. Allocations by other threads in
 * between are therefore counted too.
 */
#include <cstdio>
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"

bench::AllocationCheck::AllocationCheck(benchmark::State& state, double allowed)
    : state_(state), allocations_(allocations()), bytes_(allocated_bytes()), allowed_(allowed) {
    // Unset, empty or starting with 0 means off.
    if (const char* trace = std::getenv("WK_BENCH_TRACE_ALLOCS"); trace && *trace && *trace != '0')
        trace_allocations(true);
}

void bench::AllocationCheck::Report() {
    trace_allocations(false);
    const double iterations = static_cast<double>(state_.iterations() > 0 ? state_.iterations() : 1);
    // Both differences are taken before the counters are stored, as filling that map allocates.
    const double count = static_cast<double>(allocations() - allocations_) / iterations;
    const double bytes = static_cast<double>(allocated_bytes() - bytes_) / iterations;
    state_.counters["allocs_per_iter"] = count;
    state_.counters["bytes_per_iter"] = bytes;
    // With 0.4 allowed, 400 allocations in 1000 iterations pass and 401 fail.
    if (count == 0.0 || count <= allowed_) return;
    if (const char* allow = std::getenv("WK_BENCH_ALLOW_ALLOCS"); allow && *allow && *allow != '0') return;
    char message[200];
    if (allowed_ > 0.0)
        std::snprintf(message, sizeof message,
                      "steady state allocates: %.3g allocations (%.3g bytes) per iteration, more than the %.3g allowed",
                      count, bytes, allowed_);
    else
        std::snprintf(message, sizeof message, "steady state allocates: %.3g allocations (%.3g bytes) per iteration",
                      count, bytes);
    state_.SkipWithError(message);
}
