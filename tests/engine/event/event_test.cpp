/*
 * Exercises the ways one piece of code calls others: Event and StaticEvent listeners, methods
 * called by name through send_message, and BoundEvent, which joins authored calls with runtime
 * listeners. Listeners append to a vector or change a counter, so the checks can see who ran and
 * in which order.
 */
#include "engine/event/event.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/event/bound_event.h"
#include "engine/event/method_registry.h"
#include "engine/core/world.h"
#include "engine/testing/harness.h"

namespace {

// Packs listener and argument into one number: id 2 raised with 5 records 205.
struct Listener {
    std::vector<int>* out;
    int id;
    void on(int v) { out->push_back(id * 100 + v); }
};

TEST(Event, OrderDuplicatesAndRemovalOfLastMatch) {
    eng::Event<int> e;
    std::vector<int> out;
    Listener a{&out, 1}, b{&out, 2};
    e.add(&a, &Listener::on);
    e.add(&b, &Listener::on);
    e.add(&a, &Listener::on);
    e.raise(5);
    EXPECT_EQ(out, (std::vector<int>{105, 205, 105}));
    out.clear();
    // a was added twice and its later entry goes, leaving 101 before 201; dropping the earlier one
    // would give 201, 101.
    e.remove(&a, &Listener::on);
    e.raise(1);
    EXPECT_EQ(out, (std::vector<int>{101, 201}));
}

TEST(Event, RemovalAndAdditionDuringRaiseDoNotChangeThatRaise) {
    eng::Event<> e;
    std::vector<int> out;
    // Declared ahead of the first listener, which captures it by reference and reads it only once
    // raise runs.
    eng::Connection second;
    e.add([&] {
        out.push_back(1);
        e.remove(second);
        e.add([&] { out.push_back(3); });
    });
    second = e.add([&] { out.push_back(2); });
    e.raise();
    EXPECT_EQ(out, (std::vector<int>{1, 2}));
    out.clear();
    // This raise adds yet another listener that pushes 3, but it has to wait too, so a single 3
    // appears.
    e.raise();
    EXPECT_EQ(out, (std::vector<int>{1, 3}));
}

TEST(Event, ExceptionStopsRemainingListeners) {
    eng::Event<> e;
    int calls = 0;
    e.add([] { throw std::runtime_error("boom"); });
    e.add([&] { ++calls; });
    EXPECT_THROW(e.raise(), std::runtime_error);
    EXPECT_EQ(calls, 0);
    e.clear();
    EXPECT_FALSE(e.has_listeners());
}

// Outlives the individual tests, so its listeners would too without reset_all.
eng::StaticEvent<> g_static;

TEST(StaticEvent, ListenersAreClearedByReset) {
    g_static.add([] {});
    EXPECT_TRUE(g_static.has_listeners());
    eng::static_registry::reset_all();
    EXPECT_FALSE(g_static.has_listeners());
}

class Door : public eng::Component {
public:
    int opened = 0;
    int last = 0;
    void Open() { ++opened; }
    void OpenBy(int amount) { last = amount; }
};
WK_EXPOSE(Door, Open);
WK_EXPOSE(Door, OpenBy);

class Wall : public eng::Component {};

TEST(MethodRegistry, SendMessageCallsComponentsThatHaveTheOperation) {
    eng::testing::Harness h;
    auto& o = h.world().create_object("Gate");
    auto& d1 = o.add_component<Door>();
    o.add_component<Wall>();
    auto& d2 = o.add_component<Door>();
    // The result counts the components that ran the method: both Doors, but not Wall, which
    // exposes nothing.
    EXPECT_EQ(eng::send_message(o, "Open"), 2);
    EXPECT_EQ(d1.opened + d2.opened, 2);
    EXPECT_EQ(eng::send_message(o, "Missing"), 0);
}

TEST(BoundEvent, AuthoredCallsRunBeforeRuntimeListeners) {
    eng::testing::Harness h;
    auto& o = h.world().create_object("Gate");
    auto& door = o.add_component<Door>();
    eng::BoundEvent<> e;
    e.calls.push_back({eng::Ref<eng::Object>(&door), "OpenBy", eng::CallArg(7)});
    int order = 0;
    // Copies what the authored call left in the door; had this listener run first, it would have
    // read 0.
    e.add_listener([&] { order = door.last; });
    e.invoke();
    EXPECT_EQ(order, 7);
    e.remove_all_listeners();
    EXPECT_TRUE(e.has_listeners());  // the authored call stays
}

}  // namespace
