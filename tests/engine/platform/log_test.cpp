/*
 * Checks that a capture records logged lines with their levels, and that a listener can unregister
 * itself during its own call.
 */
#include "engine/platform/log.h"

#include <gtest/gtest.h>

namespace {

TEST(Log, CaptureSeesLinesWithTheirLevels) {
    eng::log::Capture capture;
    eng::log::info("[Thing] started");
    eng::log::error("[Thing] broke");
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_TRUE(capture.contains("broke", eng::log::Level::error));
    EXPECT_FALSE(capture.contains("started", eng::log::Level::error));
    EXPECT_EQ(capture.count(eng::log::Level::info), 1u);
}

TEST(Log, ListenerMayRemoveItselfWhileCalled) {
    eng::log::Capture capture;
    int calls = 0;
    std::uint64_t token = 0;
    // The lambda holds token by reference, so it reads the value assigned once add_listener has
    // returned, not the initial 0.
    token = eng::log::add_listener([&](eng::log::Level, std::string_view) {
        ++calls;
        eng::log::remove_listener(token);
    });
    eng::log::warning("one");
    eng::log::warning("two");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(capture.lines().size(), 2u);
}

}  // namespace
