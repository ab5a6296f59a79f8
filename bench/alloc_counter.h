#pragma once
// Counts heap allocations in the benchmark executable (global operator new is replaced there).
#include <cstdint>

namespace bench {
/// Allocations made by this process so far.
std::uint64_t allocations();
}  // namespace bench
