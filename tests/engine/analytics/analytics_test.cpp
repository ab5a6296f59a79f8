/*
 * Drives the analytics service through sinks that keep what they hear in memory, to show which
 * sink gets which call, how often and with what values. The service is global and reached through
 * free functions, so the order of adding sinks, starting, sending and resetting decides the
 * counts.
 */
#include "engine/analytics/analytics.h"

#include <gtest/gtest.h>

#include "engine/analytics/memory_sink.h"
#include "engine/platform/static_registry.h"
#include "engine/testing/harness.h"

namespace {

using namespace eng::analytics;

TEST(Analytics, EverySinkReceivesEveryCallStampedWithGameTime) {
    eng::testing::Harness h{0.25};
    MemorySink a, b;
    add_sink(a);
    add_sink(a);  // once only
    int notified = 0;
    on_initialised.add([&] { ++notified; });
    // Three steps of 0.25 s put the clock at 0.75, the time expected on the first event.
    h.step(3);
    start();  // initialises first
    start();
    send("level_start", {{"level", 3}, {"mode", "story"}, {"ratio", 0.5}, {"won", false}});
    // `b` is brought up to date with one initialise and one start call, but the events sent before
    // it joined are not replayed.
    add_sink(b);  // joins an initialised service in a session
    send("tick");
    end();
    end();

    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(is_initialised());
    EXPECT_FALSE(in_session());
    EXPECT_EQ(a.initialise_count(), 1);
    EXPECT_EQ(a.start_count(), 1);
    EXPECT_EQ(a.end_count(), 1);
    ASSERT_EQ(a.events().size(), 2u);
    const auto& e = a.events()[0];
    EXPECT_EQ(e.name, "level_start");
    EXPECT_DOUBLE_EQ(e.time, 0.75);
    EXPECT_EQ(*e.param("level"), Value(std::int64_t{3}));
    EXPECT_EQ(*e.param("mode"), Value(std::string("story")));
    EXPECT_EQ(*e.param("ratio"), Value(0.5));
    EXPECT_EQ(*e.param("won"), Value(false)) << "a bool stays a bool";
    EXPECT_EQ(e.param("missing"), nullptr);
    EXPECT_EQ(b.initialise_count(), 1);
    EXPECT_EQ(b.start_count(), 1);
    EXPECT_EQ(b.count("tick"), 1u);
    EXPECT_EQ(b.count("level_start"), 0u);

    remove_sink(a);
    send("after");
    EXPECT_EQ(a.count("after"), 0u);
    eng::static_registry::reset_all();
    EXPECT_FALSE(is_initialised());
    send("after reset");
    EXPECT_EQ(b.count("after reset"), 0u) << "the reset removes every sink";
}

TEST(Analytics, ASinkRemovedByAnotherDuringACallIsSkipped) {
    MemorySink second;
    struct Remover final : Sink {
        Sink* other = nullptr;
        // Sinks are called in the order they were added, so `second` is removed before its turn in
        // this same send.
        void send(const Record&) override { remove_sink(*other); }
    } first;
    first.other = &second;
    add_sink(first);
    add_sink(second);
    send("x");
    EXPECT_EQ(second.count("x"), 0u);
}

}  // namespace
