// The allocation-free building blocks: small blocks handed out again after being given back, and
// the in-place callback (captures owned exactly once through copies and moves, large ones on the
// heap, empty sources staying empty).
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/platform/block_pool.h"
#include "engine/core/inline_function.h"

namespace {

TEST(BlockPool, GivenBackBlockIsReusedForItsClass) {
    void* a = eng::block_allocate(40);
    eng::block_free(a, 40);
    void* b = eng::block_allocate(24);  // same 64-byte class
    EXPECT_EQ(a, b);
    void* big = eng::block_allocate(100000);  // beyond the classes: plain heap, still usable
    static_cast<char*>(big)[99999] = 1;
    eng::block_free(big, 100000);
    eng::block_free(b, 24);

    std::vector<int, eng::BlockAllocator<int>> v;
    for (int i = 0; i < 1000; ++i) v.push_back(i);  // grows past the pooled classes
    EXPECT_EQ(v[999], 999);
}

TEST(InlineCallback, OwnsCapturesThroughCopiesAndMoves) {
    auto token = std::make_shared<int>(0);
    std::array<char, 200> large{};
    {
        eng::InlineCallback small = [token] { ++*token; };
        eng::InlineCallback heap = [token, large] { *token += 10 + large[0]; };
        EXPECT_EQ(token.use_count(), 3);
        eng::InlineCallback small_copy = small;
        eng::InlineCallback heap_copy = heap;
        EXPECT_EQ(token.use_count(), 5);
        eng::InlineCallback moved = std::move(small_copy);
        eng::InlineCallback heap_moved = std::move(heap_copy);
        EXPECT_FALSE(small_copy);
        EXPECT_FALSE(heap_copy);
        EXPECT_EQ(token.use_count(), 5);
        small();
        moved();
        heap_moved();
        EXPECT_EQ(*token, 12);
        moved = heap;  // replaces: the old capture is released, the new one copied
        EXPECT_EQ(token.use_count(), 5);
        moved = nullptr;
        EXPECT_EQ(token.use_count(), 4);
    }
    EXPECT_EQ(token.use_count(), 1);

    const std::function<void()> none;
    void (*no_pointer)() = nullptr;
    EXPECT_FALSE(eng::InlineCallback(none));
    EXPECT_FALSE(eng::InlineCallback(no_pointer));
    EXPECT_FALSE(eng::InlineCallback());
    EXPECT_THROW(eng::InlineCallback()(), std::bad_function_call);
    int calls = 0;
    const std::function<void()> some = [&calls] { ++calls; };
    eng::InlineCallback wrapped(some);
    wrapped();
    EXPECT_EQ(calls, 1);
}

}  // namespace
