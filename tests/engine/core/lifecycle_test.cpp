/*
 * Pins down when component hooks run, by writing each call to one shared log and comparing that
 * log with an expected order. Recorder appends its tag and the hook's name, and tests clear the
 * log again right before the part they measure. Other small components change the world from
 * inside their own hooks, to check that activation and destruction can nest. Destruction waits for
 * the end of a frame, so tests that destroy something advance the harness before they look at the
 * result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/registration.h"
#include "engine/core/world.h"
#include "engine/testing/harness.h"

namespace {

// Shared by all Recorders, so the order of entries also shows the order between objects. It
// outlives each test's world and must be emptied per test.
std::vector<std::string> g_events;

class Recorder : public eng::Component {
public:
    std::string tag;
    void on_create() override { g_events.push_back(tag + ".create"); }
    void on_enable() override { g_events.push_back(tag + ".enable"); }
    void on_start() override { g_events.push_back(tag + ".start"); }
    void on_physics_step() override { g_events.push_back(tag + ".physics"); }
    void on_frame() override { g_events.push_back(tag + ".frame"); }
    void on_late_frame() override { g_events.push_back(tag + ".late"); }
    void on_disable() override { g_events.push_back(tag + ".disable"); }
    void on_destroy() override { g_events.push_back(tag + ".destroy"); }
};

// The tag is set after add_component returns, so a hook run inside that call would be logged with
// an empty tag. Where the first hooks matter, attach to a deferred object or add to an inactive
// one instead.
Recorder& add(eng::SceneObject& o, std::string tag) {
    auto& r = o.add_component<Recorder>();
    r.tag = std::move(tag);
    return r;
}

// GoogleTest builds a new fixture for each test, which gives every test its own world; the global
// log needs the explicit clear.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    eng::testing::Harness h;
};

TEST_F(Lifecycle, FrameOrder_CreateEnableThenStartBeforeFirstPhysicsAndFrame) {
    // Built as one batch: both creation hooks run before either first-frame hook.
    auto& o = h.world().create_object_deferred("A", nullptr, true);
    // Attached components get no hooks before commit, which leaves time to set the tags.
    o.attach_unstarted(std::make_unique<Recorder>());
    o.attach_unstarted(std::make_unique<Recorder>());
    static_cast<Recorder&>(*o.components()[0]).tag = "a";
    static_cast<Recorder&>(*o.components()[1]).tag = "b";
    h.world().commit({&o});
    // Creation goes component by component: a gets both its hooks before b gets its first.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable"}));
    g_events.clear();
    h.step_frame(0.02);  // exactly one physics step
    // From here the order is phase by phase: one hook runs on all components before the next hook
    // begins.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.start", "b.start", "a.physics", "b.physics", "a.frame",
                                                  "b.frame", "a.late", "b.late"}));
}

TEST_F(Lifecycle, InactiveObject_DefersCreationUntilActivated) {
    auto& parent = h.world().create_object("Parent");
    parent.set_active(false);
    // The child is active itself; the inactive parent alone holds its hooks back.
    auto& child = h.world().create_object("Child", &parent.transform());
    add(child, "c");
    EXPECT_TRUE(g_events.empty());
    h.step();
    EXPECT_TRUE(g_events.empty());
    parent.set_active(true);
    // Activation runs both hooks inside set_active, with no step in between.
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.create", "c.enable"}));
    parent.set_active(false);
    EXPECT_EQ(g_events.back(), "c.disable");
}

TEST_F(Lifecycle, DisabledComponent_IsCreatedButNotStartedUntilEnabled) {
    auto& o = h.world().create_object_deferred("A", nullptr, true);
    auto& r = static_cast<Recorder&>(o.attach_unstarted(std::make_unique<Recorder>()));
    r.tag = "r";
    // Disabled before commit, so creation runs without the enable hook, and two whole frames add
    // nothing more.
    r.set_enabled(false);
    h.world().commit({&o});
    h.step(2);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.create"}));
    r.set_enabled(true);
    h.step();
    // Index 0 is still r.create, since the log was not cleared.
    EXPECT_EQ(g_events[1], "r.enable");
    EXPECT_EQ(g_events[2], "r.start");
}

TEST_F(Lifecycle, Destroy_IsDeferredToFrameEndAndRefTurnsFalse) {
    auto& o = h.world().create_object("Doomed");
    auto& child = h.world().create_object("Child", &o.transform());
    eng::Ref<Recorder> r = &add(child, "c");
    eng::Ref<eng::SceneObject> ref = &o;
    h.step();
    g_events.clear();
    h.world().destroy(o);
    EXPECT_TRUE(ref);  // still alive until the end of the frame
    EXPECT_TRUE(r);
    // The pending mark reaches children at once, although they too live until the end of the
    // frame.
    EXPECT_TRUE(child.is_pending_destroy());
    h.step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(r);
    // Dropped so that the comparison holds however many physics steps the frame contains.
    std::erase(g_events, std::string("c.physics"));
    // A component that has already started still gets its frame hooks in the frame that removes
    // it.
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.frame", "c.late", "c.disable", "c.destroy"}));
}

TEST_F(Lifecycle, DestroyAfterDelay_UsesGameTime) {
    auto& o = h.world().create_object("Later");
    eng::Ref<eng::SceneObject> ref = &o;
    h.world().destroy(o, 0.5f);
    // 0.4 s is short of the 0.5 s delay; the next run brings the total to 0.6 s and passes it.
    h.run_seconds(0.4);
    EXPECT_TRUE(ref);
    h.run_seconds(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyComponent_LeavesObject) {
    auto& o = h.world().create_object("Keep");
    auto& r = add(o, "r");
    h.world().destroy(r);
    h.step();
    EXPECT_TRUE(o.components().empty());
    EXPECT_EQ(g_events.back(), "r.destroy");
}

TEST_F(Lifecycle, Shutdown_DestroysEverythingWithHooks) {
    auto& o = h.world().create_object("Survivor");
    add(o, "s");
    // Being kept across loads does not spare an object from shutdown.
    h.world().keep_across_loads(o);
    h.step();
    g_events.clear();
    h.shutdown();
    EXPECT_EQ(g_events, (std::vector<std::string>{"s.disable", "s.destroy"}));
}

class SelfDestroyer : public eng::Component {
public:
    // Runs in the middle of commit's pass over the components, before the sibling attached after
    // it has had its creation hooks.
    void on_create() override { eng::World::current().destroy(scene_object()); }
};

TEST_F(Lifecycle, SiblingsOfObjectDestroyedDuringCreation_StillGetCreationHooks) {
    auto& o = h.world().create_object_deferred("Dup", nullptr, true);
    o.attach_unstarted(std::make_unique<SelfDestroyer>());
    auto& r = static_cast<Recorder&>(o.attach_unstarted(std::make_unique<Recorder>()));
    r.tag = "sib";
    h.world().commit({&o});
    h.step();
    // The object is already pending when its first frame begins, so the log goes from enable
    // straight to disable, with no start or frame hook.
    EXPECT_EQ(g_events, (std::vector<std::string>{"sib.create", "sib.enable", "sib.disable", "sib.destroy"}));
}

TEST_F(Lifecycle, FindFirst_SkipsInactiveObjects) {
    auto& a = h.world().create_object("A");
    add(a, "a");
    auto& b = h.world().create_object("B");
    auto& rb = add(b, "b");
    a.set_active(false);
    // a is the older object and would be the answer if inactive objects counted.
    EXPECT_EQ(h.world().find_first<Recorder>(), &rb);
}

// Switches another object on or off from its own hooks, and destroys another from its destroy hook.
class Chain : public eng::Component {
public:
    // These pointers do not own their objects, and null means no action. The objects must still
    // exist when the hook fires.
    eng::SceneObject* switchOn = nullptr;
    eng::SceneObject* switchOff = nullptr;
    eng::SceneObject* destroyToo = nullptr;
    void on_enable() override {
        if (switchOn) switchOn->set_active(true);
        if (switchOff) switchOff->set_active(false);
    }
    void on_destroy() override {
        if (destroyToo) eng::World::current().destroy(*destroyToo);
    }
};

TEST_F(Lifecycle, ActivityChangedFromHooks_NestsAndRepeats) {
    // A's enable turns B on, whose enable turns C off: each change runs in full inside the other,
    // and doing it all again (with the kept buffers) gives the same hooks.
    auto& a = h.world().create_object("A");
    auto& b = h.world().create_object("B");
    auto& c = h.world().create_object("C");
    add(c, "c");
    // The order of components decides the log. b's Recorder comes before its Chain, so b.enable is
    // written before c goes off; a's Chain comes before its Recorder, so a.enable is written last.
    add(b, "b");
    b.add_component<Chain>().switchOff = &c;
    a.add_component<Chain>().switchOn = &b;
    add(a, "a");
    for (int round = 0; round < 2; ++round) {
        a.set_active(false);
        // b is no child of a, so switching a off leaves it on; it has to be reset by hand.
        b.set_active(false);
        c.set_active(true);
        g_events.clear();
        a.set_active(true);
        EXPECT_EQ(g_events, (std::vector<std::string>{"b.enable", "c.disable", "a.enable"}))
            << "round " << round;
        EXPECT_TRUE(b.active_in_hierarchy());
        EXPECT_FALSE(c.active_in_hierarchy());
    }
}

TEST_F(Lifecycle, DestroyFromDestroyHook_IsDoneTheSameFrame) {
    auto& a = h.world().create_object("A");
    auto& b = h.world().create_object("B");
    add(b, "b");
    a.add_component<Chain>().destroyToo = &b;
    eng::Ref<eng::SceneObject> refB(&b);
    h.step();
    g_events.clear();
    h.world().destroy(a);
    h.step();
    EXPECT_FALSE(refB);
    ASSERT_GE(g_events.size(), 2u);
    // b's frame hooks from the same step come earlier in the log, so just the last two entries are
    // compared.
    EXPECT_EQ(std::vector<std::string>(g_events.end() - 2, g_events.end()),
              (std::vector<std::string>{"b.disable", "b.destroy"}));
}

class Hooked : public eng::Component {
public:
    WK_TYPE(Hooked)
    void on_frame() override {}
};

TEST(TypeRegistration, HookFlags_FollowOverriddenHooks) {
    auto& t = eng::register_type<Hooked>("Test.Hooked", eng::TypeKind::component);
    EXPECT_TRUE(t.hooks.frame);
    EXPECT_FALSE(t.hooks.physics_step);
    EXPECT_FALSE(t.hooks.late_frame);
    // Compares addresses: the lookup must give the registered entry itself, not an equal copy.
    EXPECT_EQ(eng::types::find("Test.Hooked"), &t);
}

}  // namespace
