/*
 * Puts five singleton bases through the same rules and then looks at Framework, Utility and
 * LevelThing more closely. The first component found becomes the instance and, by default, moves
 * to the survivors scene; a later one has its whole object destroyed. Instance() searches again
 * once its object is gone, and a search that found nothing must not hide something added later in
 * the same frame. Scene loads are played by a callback that creates objects, run when the
 * requested load is carried out.
 */
#include "foundation/singleton.h"

#include <gtest/gtest.h>

#include "engine/testing/harness.h"

namespace {

// Counts its own set-up work, which must happen in the surviving instance and not in a duplicate.
struct Framework : Tarnwick::ForgewellFramework::SingletonBase<Framework> {
    int ownCreations = 0;
    bool InitializeSingleton() override {
        // The base decides first: it returns false for a duplicate, and the work below is then
        // left out.
        if (!SingletonBase::InitializeSingleton()) return false;
        ++ownCreations;
        return true;
    }
};
// These four add nothing; each stands for a separate base template, so the typed tests cover them
// all next to Framework.
struct Utility : Tarnwick::Utils::Singleton<Utility> {};
struct LevelThing : Tarnwick::Levels::Singleton<LevelThing> {};
struct InputThing : Tarnwick::Inputs::Utils::Singleton<InputThing> {};
struct TutorialThing : Tarnwick::Tutorials::Utils::Singleton<TutorialThing> {};

struct Singletons : ::testing::Test {
    eng::testing::Harness h;
    eng::World& world() { return h.world(); }
    // Survival is read from the scene the object belongs to, not from a flag.
    bool survives(eng::SceneObject& o) { return o.scene() == &world().survivors_scene(); }
    // A singleton authored not to survive loads (the flag is set before its creation runs).
    Utility& CreateUtility(const char* name) {
        auto& o = world().create_object_deferred(name, nullptr, true);
        auto& u = static_cast<Utility&>(o.attach_unstarted(std::make_unique<Utility>()));
        u.dontDestroyOnLoad = false;
        // Creation runs here, after the flag has been cleared; otherwise the object would already
        // have moved to the survivors scene.
        world().commit({&o});
        return u;
    }
};

template <class T>
struct EverySingletonBase : Singletons {};
using Bases = ::testing::Types<Framework, Utility, LevelThing, InputThing, TutorialThing>;
// Runs each typed test below once per base. The fixture is a dependent base class there, hence the
// this-> and the template keyword in the calls.
TYPED_TEST_SUITE(EverySingletonBase, Bases);

TYPED_TEST(EverySingletonBase, FirstFoundSurvivesAndDuplicateDestroysItsObject) {
    auto& a = this->world().create_object("A");
    auto& first = a.template add_component<TypeParam>();
    auto& b = this->world().create_object("B");
    b.template add_component<TypeParam>();
    EXPECT_EQ(TypeParam::Instance(), &first);
    // The duplicate is marked at once, but its object is not gone until the step below.
    EXPECT_TRUE(b.is_pending_destroy());
    EXPECT_FALSE(a.is_pending_destroy());
    this->h.step();
    EXPECT_EQ(TypeParam::Instance(), &first);
    EXPECT_TRUE(this->survives(a));
    EXPECT_EQ(this->world().find_by_name("B"), nullptr);
}

TYPED_TEST(EverySingletonBase, DestroyedInstanceIsSearchedAgain) {
    auto& a = this->world().create_object("A");
    a.template add_component<TypeParam>();
    ASSERT_NE(TypeParam::Instance(), nullptr);
    this->world().destroy(a);
    this->h.step();
    // The destroyed instance reads as null rather than as a stale pointer, and the search for a
    // new one stays open.
    EXPECT_EQ(TypeParam::Instance(), nullptr);
    auto& c = this->world().create_object("C");
    auto& next = c.template add_component<TypeParam>();
    EXPECT_EQ(TypeParam::Instance(), &next);
}

// A lookup that found nothing is remembered, but only until something could be found: an object
// switched on or given the component, in the same frame, is found at once.
TEST_F(Singletons, AMissedLookupFindsWhatIsSwitchedOnOrAddedInTheSameFrame) {
    auto& hidden = world().create_object("Hidden");
    hidden.set_active(false);
    // Added to an inactive object, so it cannot be found until the object is switched on.
    auto& u = hidden.add_component<Utility>();
    EXPECT_EQ(Utility::Instance(), nullptr);
    EXPECT_EQ(Utility::Instance(), nullptr);  // remembered
    hidden.set_active(true);
    EXPECT_EQ(Utility::Instance(), &u);

    auto& bare = world().create_object("Bare");
    // This miss is remembered as well; adding the component below has to clear it without a frame
    // in between.
    EXPECT_EQ(LevelThing::Instance(), nullptr);
    auto& added = bare.add_component<LevelThing>();
    EXPECT_EQ(LevelThing::Instance(), &added);
}

TEST_F(Singletons, OnlyTheSurvivorRunsItsOwnCreationWork) {
    auto& first = world().create_object("A").add_component<Framework>();
    auto& second = world().create_object("B").add_component<Framework>();
    EXPECT_EQ(first.ownCreations, 1);
    // The second object is pending destruction but lives until the end of the frame, so its field
    // can still be read.
    EXPECT_EQ(second.ownCreations, 0);
}

TEST_F(Singletons, WithoutSurvivalFlagTheSingletonGoesWithItsSceneAndIsFoundInTheNext) {
    Utility& mine = CreateUtility("Mine");
    ASSERT_EQ(Utility::Instance(), &mine);
    EXPECT_FALSE(survives(mine.scene_object()));

    // Stands in for the next scene's content: the load makes a fresh Utility on an object named
    // Next.
    world().set_scene_loader([this](eng::World&, const eng::SceneRequest&) { CreateUtility("Next"); });
    world().request_scene_load({"Second", 1});
    h.step();
    // Mine went with its scene, so this lookup has to search again and finds the new one.
    Utility* again = Utility::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->scene_object().name(), "Next");
}

TEST_F(Singletons, SurvivorWinsOverTheCopyOfANewlyLoadedScene) {
    auto& a = world().create_object("A");
    auto& keeper = a.add_component<Framework>();
    // The copy is created while keeper is alive in the survivors scene, so it is the newcomer that
    // has to go.
    world().set_scene_loader([](eng::World& w, const eng::SceneRequest&) {
        w.create_object("Copy").add_component<Framework>();
    });
    world().request_scene_load({"Second", 1});
    // Leaves room for the load and for the copy's removal.
    h.step(2);
    EXPECT_EQ(Framework::Instance(), &keeper);
    EXPECT_EQ(world().find_by_name("Copy"), nullptr);
}

TEST_F(Singletons, InstanceIsValidFollowsTheInstance) {
    EXPECT_FALSE(Utility::InstanceIsValid());
    auto& a = world().create_object("A");
    a.add_component<Utility>();
    // True in the same frame, although the check above has just found nothing.
    EXPECT_TRUE(Utility::InstanceIsValid());
}

}  // namespace
