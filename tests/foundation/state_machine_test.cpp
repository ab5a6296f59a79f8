/*
 * Drives a state machine with two small states and compares the exact order of the notifications
 * that a switch raises, then checks an anchor that activates states by type across two machines.
 * The listeners and the state's own hook write to one shared log, so a single comparison covers
 * static, per-machine and per-state events together. Listeners are attached after the machine is
 * set up, which keeps the initial state out of the log.
 */
#include "foundation/state_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/asset_database.h"
#include "engine/testing/harness.h"

namespace {

using namespace Tarnwick::Utils::States;

struct Calm : State {};
struct Busy : State {
    // Must be set before this state is entered, because OnEnter dereferences it unchecked; Machine
    // does so before handing the state to a machine.
    std::vector<std::string>* log = nullptr;
    void OnEnter() override { log->push_back("Busy hook enter"); }
};

struct StateMachineTest : ::testing::Test {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    std::vector<std::string> log;

    // State ids derive from the machine id, so "first" gives "first-calm" and "first-busy" and two
    // machines can share one database without a clash.
    StateMachine& Machine(const std::string& id, Calm*& calm, Busy*& busy) {
        calm = &db.create<Calm>(id + "-calm", "Calm");
        busy = &db.create<Busy>(id + "-busy", "Busy");
        busy->log = &log;
        auto& m = db.create<StateMachine>(id, id);
        m.states = {calm, busy};
        // Called by hand once states is filled; afterwards the first entry, Calm, is current.
        m.on_loaded();
        return m;
    }
    std::string Name(State* s) { return s ? s->name() : "none"; }
    void Watch(StateMachine& m, State& a, State& b) {
        StateMachine::OnAnyStateChanged.add(
            [&](State* o, State* n) { log.push_back("any " + Name(o) + ">" + Name(n)); });
        m.OnStateChanged.add(
            [&](State* o, State* n) { log.push_back("machine " + Name(o) + ">" + Name(n)); });
        for (State* s : {&a, &b}) {
            // s is captured by value because the loop variable is gone by the time the event
            // fires.
            s->OnEnterEvent.add([this, s] { log.push_back("enter " + s->name()); });
            s->OnExitEvent.add([this, s] { log.push_back("exit " + s->name()); });
            s->OnEnterEditorEvent.add_listener([this, s] { log.push_back("editor enter " + s->name()); });
            s->OnExitEditorEvent.add_listener([this, s] { log.push_back("editor exit " + s->name()); });
        }
        State::OnEnterAnyEvent.add([&](State* s) { log.push_back("any enter " + Name(s)); });
        State::OnExitAnyEvent.add([&](State* s) { log.push_back("any exit " + Name(s)); });
    }
};

TEST_F(StateMachineTest, TheFirstStateIsCurrentAndActivatingRaisesChangesThenExitThenEnter) {
    Calm* calm;
    Busy* busy;
    StateMachine& m = Machine("m", calm, busy);
    EXPECT_EQ(m.Current(), calm);
    EXPECT_TRUE(calm->IsActive());
    Watch(m, *calm, *busy);
    m.Active(busy);
    EXPECT_EQ(log, (std::vector<std::string>{"any Calm>Busy", "machine Calm>Busy", "any exit Calm",
                                             "exit Calm", "editor exit Calm", "any enter Busy", "enter Busy",
                                             "editor enter Busy", "Busy hook enter"}));
    EXPECT_TRUE(busy->IsActive());
    log.clear();
    // SetCurrent moves the current state without any enter or exit notification, and raises the
    // machine's own event before the static one, the reverse of Active.
    m.SetCurrent(calm);
    EXPECT_EQ(log, (std::vector<std::string>{"machine Busy>Calm", "any Busy>Calm"}));
    EXPECT_EQ(m.Current(), calm);
    EXPECT_TRUE(m.Active<Busy>());
    EXPECT_EQ(m.GetState<Busy>(), busy);
}

TEST_F(StateMachineTest, TheAnchorActivatesATypeOnlyInTheFirstMachineThatHasIt) {
    Calm *c1, *c2;
    Busy *b1, *b2;
    StateMachine& first = Machine("first", c1, b1);
    StateMachine& second = Machine("second", c2, b2);
    auto& o = h.world().create_object("Anchor");
    auto& anchor = o.add_component<StateMachineAnchor>();
    anchor.machines = {&first, &second};
    EXPECT_EQ(StateMachineAnchor::Instance(), &anchor);
    // Both machines hold a Busy, but the search stops at the first match in list order, so the
    // second machine stays in Calm.
    EXPECT_TRUE(StateMachineAnchor::Active<Busy>());
    EXPECT_EQ(first.Current(), b1);
    EXPECT_EQ(second.Current(), c2);
    struct Other : State {};
    EXPECT_FALSE(StateMachineAnchor::Active<Other>());

    auto& dup = h.world().create_object("Second anchor");
    dup.add_component<StateMachineAnchor>();
    // After a frame the first anchor is still the instance and the world holds just one, so the
    // duplicate did not stay.
    h.step(1);
    EXPECT_EQ(StateMachineAnchor::Instance(), &anchor);
    std::vector<StateMachineAnchor*> all;
    h.world().find_all(all);
    EXPECT_EQ(all.size(), 1u);
}

}  // namespace
