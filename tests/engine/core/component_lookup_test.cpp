// Typed lookups: components found by class, base class or interface (answers cached per type),
// and the lists of enabled components the world keeps current.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/registration.h"
#include "engine/core/world.h"
#include "engine/testing/harness.h"

namespace {

// Not derived from eng::Component, so a lookup by it has to cast across to another base of the
// same object.
struct Shouts {
    virtual ~Shouts() = default;
    virtual int Volume() const = 0;
};
class Animal : public eng::Component {};
class Dog : public Animal, public Shouts {
public:
    int Volume() const override { return 3; }
};
class Stone : public eng::Component {};
// A class that reports its base's registered type: lookups must not take it for its base.
class Marked : public eng::Component {
public:
    WK_TYPE(Marked)
};
// Adds no WK_TYPE and is not registered below, so it inherits the type that Marked reports.
class MarkedPuppy : public Marked {};

// Initialising this constant runs the registrations during static initialisation, so they are done
// before a test body asks for a type.
const bool registered = [] {
    eng::register_type<Animal>("Test.Animal", eng::TypeKind::component);
    eng::register_type<Dog>("Test.Dog", eng::TypeKind::component);
    eng::register_type<Stone>("Test.Stone", eng::TypeKind::component);
    eng::register_type<Marked>("Test.Marked", eng::TypeKind::component);
    return true;
}();

TEST(ComponentLookup, ByClassBaseOrInterface_AnswersLikeACast_AskedAgainAndAgain) {
    eng::testing::Harness h;
    auto& kennel = h.world().create_object("Kennel");
    auto& stone = kennel.add_component<Stone>();
    auto& dog = kennel.add_component<Dog>();
    auto& field = h.world().create_object("Field");
    auto& animal = field.add_component<Animal>();
    for (int round = 0; round < 3; ++round) {  // the first asks the casts, the others the cache
        EXPECT_EQ(kennel.get_component<Stone>(), &stone);
        EXPECT_EQ(kennel.get_component<Animal>(), &dog);
        EXPECT_EQ(kennel.get_component<Dog>(), &dog);
        ASSERT_NE(kennel.get_component<Shouts>(), nullptr);
        EXPECT_EQ(kennel.get_component<Shouts>()->Volume(), 3);
        // Stone and Dog both match here, and the one added first is returned.
        EXPECT_EQ(kennel.get_component<eng::Component>(), &stone);
        EXPECT_EQ(field.get_component<Animal>(), &animal);
        // A miss has to be remembered as well as a hit: the later rounds must give null again.
        EXPECT_EQ(field.get_component<Dog>(), nullptr);
        EXPECT_EQ(field.get_component<Shouts>(), nullptr);
    }
    std::vector<Animal*> animals;
    h.world().find_all(animals);
    EXPECT_EQ(animals, (std::vector<Animal*>{&dog, &animal}));
}

TEST(ComponentLookup, ASubclassOfARegisteredClass_IsNotTakenForIt) {
    eng::testing::Harness h;
    auto& a = h.world().create_object("A");
    auto& marked = a.add_component<Marked>();
    auto& b = h.world().create_object("B");
    auto& puppy = b.add_component<MarkedPuppy>();
    // Both components report the type Marked, so an answer remembered for that type alone would be
    // right for one object and wrong for the other. Asking a first and then b, twice over, catches
    // a mix-up in the casts and in the cache.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(a.get_component<MarkedPuppy>(), nullptr);
        EXPECT_EQ(b.get_component<MarkedPuppy>(), &puppy);
        EXPECT_EQ(a.get_component<Marked>(), &marked);
        EXPECT_EQ(b.get_component<Marked>(), &puppy);
    }
}

TEST(EnabledComponents, FollowEnablingActivationAndDestruction_InCreationOrder) {
    eng::testing::Harness h;
    eng::World& w = h.world();
    auto& first = w.create_object("First");
    auto& dog = first.add_component<Dog>();
    auto& second = w.create_object("Second");
    auto& animal = second.add_component<Animal>();
    second.add_component<Stone>();
    // Held by reference while the world changes. The checks below read the same list again without
    // another call.
    const std::vector<Animal*>& animals = w.enabled_components<Animal>();
    EXPECT_EQ(animals, (std::vector<Animal*>{&dog, &animal}));

    dog.set_enabled(false);
    EXPECT_EQ(animals, (std::vector<Animal*>{&animal}));
    dog.set_enabled(true);  // back in its place, not at the end
    EXPECT_EQ(animals, (std::vector<Animal*>{&dog, &animal}));
    // The component stays enabled itself; its object being inactive is enough to take it off the
    // list.
    second.set_active(false);
    EXPECT_EQ(animals, (std::vector<Animal*>{&dog}));
    auto& third = w.create_object("Third");
    auto& late = third.add_component<Dog>();
    // late was created while animal was off the list, yet animal returns ahead of it: the order
    // follows creation, not the moment of enabling.
    second.set_active(true);
    EXPECT_EQ(animals, (std::vector<Animal*>{&dog, &animal, &late}));
    EXPECT_EQ(w.enabled_components<Dog>(), (std::vector<Dog*>{&dog, &late}));
    EXPECT_EQ(w.enabled_components<Shouts>().size(), 2u);

    w.destroy(first);
    h.step();
    EXPECT_EQ(animals, (std::vector<Animal*>{&animal, &late}));
    // Destroys just the component; second and its Stone stay.
    w.destroy(animal);
    h.step();
    EXPECT_EQ(animals, (std::vector<Animal*>{&late}));
    h.shutdown();
    // The list is read through the old reference after shutdown, so shutdown has to empty it and
    // leave the list itself in place.
    EXPECT_TRUE(animals.empty());
}

}  // namespace
