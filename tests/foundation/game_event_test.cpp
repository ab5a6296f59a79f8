/*
 * Checks event channels and the components that listen to them or raise them. A channel keeps
 * separate listener lists, and the form of Raise that is called decides which of them run.
 * Listener components sit in their channels' lists while enabled, and a button component turns
 * clicks into raises. The component tests create their channels in an asset database over the
 * harness world.
 */
#include "foundation/game_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/asset_database.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "foundation/game_event_listeners.h"

namespace {

using namespace Tarnwick::Utils;

TEST(GameEvent, ATypedRaiseWithASenderReachesEachListOnceAndPlainRaisesOnlyTheirOwn) {
    IntGameEvent e;
    // The channel doubles as the sender, since the test only compares the pointer.
    eng::Object* sender = &e;
    std::vector<std::string> calls;
    e.OnRaised.add([&] { calls.push_back("raised"); });
    e.OnRaisedWithSender.add(
        [&](eng::Object* s) { calls.push_back(s == sender ? "sender" : "wrong sender"); });
    e.OnRaisedWithArgs.add([&](int v) { calls.push_back("value " + std::to_string(v)); });
    e.OnRaisedWithArgsSender.add([&](eng::Object* s, int v) {
        calls.push_back((s == sender ? "both " : "wrong ") + std::to_string(v));
    });
    // With both a sender and a value the four lists run, the plain one first and the one taking
    // both last.
    e.Raise(sender, 7);
    EXPECT_EQ(calls, (std::vector<std::string>{"raised", "sender", "value 7", "both 7"}));
    calls.clear();
    // Without a sender the two lists that expect one are skipped.
    e.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"raised", "value 3"}));
    calls.clear();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"raised"}));

    GameEvent onlySenders;
    int n = 0;
    onlySenders.OnRaisedWithSender.add([&](eng::Object*) { ++n; });
    onlySenders.Raise();
    EXPECT_EQ(n, 0);
}

TEST(GameEvent, SafeRaiseOfAMissingChannelDoesNothing) {
    // The casts choose the overload, as a bare nullptr has no channel type.
    GameEventExtensionMethods::SafeRaise(static_cast<GameEvent*>(nullptr));
    GameEventExtensionMethods::SafeRaise(static_cast<StringGameEvent*>(nullptr), std::string("x"));
    StringGameEvent e;
    std::string got;
    e.OnRaisedWithArgs.add([&](std::string v) { got = v; });
    GameEventExtensionMethods::SafeRaise(&e, std::string("hello"));
    EXPECT_EQ(got, "hello");
}

struct ListenerTest : ::testing::Test {
    eng::testing::Harness h;
    // Built from the harness world, so it must stay declared after h; it is then also destroyed
    // first.
    eng::AssetDatabase db{h.world()};
};

TEST_F(ListenerTest, ListenersFireWhileEnabledAndAChannelListedTwiceFiresTwice) {
    auto& a = db.create<GameEvent>("a", "A");
    auto& b = db.create<GameEvent>("b", "B");
    auto& o = h.world().create_object("Listeners");
    auto& single = o.add_component<GameEventListener>();
    auto& multi = o.add_component<MultiGameEventsListener>();
    int singles = 0, multis = 0;
    single.OnEventRaise.add_listener([&] { ++singles; });
    multi.onEventRaise.add_listener([&] { ++multis; });
    // The channel is set while the listener is off, so that switching it on subscribes to the new
    // channel.
    single.set_enabled(false);
    single.channel = &a;
    single.set_enabled(true);
    multi.set_enabled(false);
    // Listing a twice puts the listener in its list twice: one raise of a counts 2, and a raise of
    // b then brings the total to 3.
    multi.gameEvents = {&a, &b, &a};
    multi.set_enabled(true);

    a.Raise();
    EXPECT_EQ(singles, 1);
    EXPECT_EQ(multis, 2);
    // A raise with a sender still reaches listeners that take none.
    b.Raise(&o);
    EXPECT_EQ(singles, 1);
    EXPECT_EQ(multis, 3);

    single.set_enabled(false);
    multi.set_enabled(false);
    a.Raise();
    EXPECT_EQ(singles, 1);
    EXPECT_EQ(multis, 3);
    // Disabling took out the single listener and both entries of the multi listener.
    EXPECT_FALSE(a.OnRaised.has_listeners());
}

TEST_F(ListenerTest, AButtonRaisesItsChannelWithItselfAsSenderAndWithoutOneDoesNothing) {
    auto& channel = db.create<GameEvent>("clicked", "Clicked");
    auto& o = h.world().create_object("Button");
    auto& button = o.add_component<eng::ui::Button>();
    auto& raiser = o.add_component<ButtonClickRaisesGameEvent>();
    eng::Object* sender = nullptr;
    channel.OnRaisedWithSender.add([&](eng::Object* s) { sender = s; });
    raiser.button = &button;
    raiser.on_create();  // as when authored: the button is known at creation
    button.click();      // no channel yet
    EXPECT_EQ(sender, nullptr);
    // The channel is looked up at the click, so it can be set or cleared after creation.
    raiser.gameEvent = &channel;
    button.click();
    // The sender is the raising component, not the button.
    EXPECT_EQ(sender, &raiser);
    raiser.gameEvent = nullptr;
    sender = nullptr;
    button.click();
    EXPECT_EQ(sender, nullptr);
}

}  // namespace
