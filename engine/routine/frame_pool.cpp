/*
 * Passes coroutine frame allocation and release, with their sizes, to the block pool.
 */
#include "engine/routine/frame_pool.h"

#include "engine/platform/block_pool.h"

namespace eng::detail {

void* frame_allocate(std::size_t size) { return block_allocate(size); }
void frame_free(void* p, std::size_t size) { block_free(p, size); }

}  // namespace eng::detail
