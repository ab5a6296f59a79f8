#pragma once
/// Coroutine frames come from the block pool's size-class free lists, so starting routines in
/// steady state does not allocate once the pool has warmed up. Single-threaded, like the rest of
/// the runtime.
#include <cstddef>

namespace eng::detail {
void* frame_allocate(std::size_t size);
void frame_free(void* p, std::size_t size);
}  // namespace eng::detail
