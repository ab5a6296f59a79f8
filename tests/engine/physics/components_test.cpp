/*
 * Runs scenes of objects with collider and body components through a test harness and checks what
 * the physics makes of them. Tests change transforms, fields, layers, parents or lifetimes, then
 * call step, which carries the changes into the physics world and hands contacts back as trigger
 * callbacks. Most tests read those callbacks from a log component; others look at collider bounds,
 * at the world's raw events or at query results. Changes made between two steps show only after
 * the next one, so each check follows a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/registration.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/physics_world.h"
#include "engine/testing/harness.h"

namespace {

// Writes each callback down as its phase and the name of the other party, in the order of arrival,
// so a test can compare a whole step with one list.
class ContactLog : public eng::Component {
  public:
    std::vector<std::string> events;
    void on_trigger_enter(eng::Collider& other) override { events.push_back("enter " + other.name()); }
    void on_trigger_stay(eng::Collider& other) override { events.push_back("stay " + other.name()); }
    void on_trigger_exit(eng::Collider& other) override { events.push_back("exit " + other.name()); }
};

// Listens to enters only: its object's contacts need no stays.
class EnterCounter : public eng::Component {
  public:
    int enters = 0;
    void on_trigger_enter(eng::Collider&) override { ++enters; }
};
// The initializer runs during static initialization, so the type is registered before a test
// creates the component. The value itself carries no information.
const bool registered = [] {
    eng::register_type<EnterCounter>("Test.EnterCounter", eng::TypeKind::component);
    return true;
}();

struct Scene : ::testing::Test {
    eng::testing::Harness h{0.02};  // one physics step per frame
    // Gives `mover` a kinematic body and a child "Volume" 1 m ahead with a trigger sphere of
    // radius 0.5.
    eng::SceneObject& add_volume_on_body(eng::SceneObject& mover) {
        auto& body = mover.add_component<eng::Body>();
        body.kinematic = true;
        body.use_gravity = false;
        auto& volume = h.world().create_object("Volume", &mover.transform());
        volume.transform().set_local_position({0, 0, 1});
        auto& sphere = volume.add_component<eng::SphereCollider>();
        sphere.radius = 0.5f;
        sphere.set_trigger(true);
        return volume;
    }
    eng::SceneObject& add_sphere(const char* name, glm::vec3 at, bool trigger, float radius = 0.5f) {
        auto& o = h.world().create_object(name);
        o.transform().set_position(at);
        auto& c = o.add_component<eng::SphereCollider>();
        c.radius = radius;
        c.set_trigger(trigger);
        return o;
    }
};

TEST_F(Scene, TwoCollidersInOneTriggerGiveTwoStaysPerStep) {
    auto& zone = add_sphere("Zone", {0, 0, 0}, true, 3.0f);
    auto& log = zone.add_component<ContactLog>();
    add_sphere("A", {1, 0, 0}, false);
    add_sphere("B", {-1, 0, 0}, false);
    h.step();
    // A new contact gives a stay in the same step as its enter, and the enters of both contacts
    // come before the stays.
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter A", "enter B", "stay A", "stay B"}));
    log.events.clear();
    h.step();
    EXPECT_EQ(log.events, (std::vector<std::string>{"stay A", "stay B"}));
}

// The listener sits on the solid sphere and the zone has none, so the callback must reach the side
// that is not the trigger.
TEST_F(Scene, OtherPartyHearsTheContactToo) {
    add_sphere("Zone", {0, 0, 0}, true, 3.0f);
    auto& a = add_sphere("A", {1, 0, 0}, false);
    auto& log = a.add_component<ContactLog>();
    h.step();
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter Zone", "stay Zone"}));
}

TEST_F(Scene, DestroyedOrDeactivatedColliderLeavesNoExit) {
    auto& zone = add_sphere("Zone", {0, 0, 0}, true, 3.0f);
    auto& log = zone.add_component<ContactLog>();
    auto& a = add_sphere("A", {1, 0, 0}, false);
    auto& b = add_sphere("B", {-1, 0, 0}, false);
    h.step();
    log.events.clear();
    h.world().destroy(a);
    // Deactivation takes effect at once, so B is silent from the next step on, while A's
    // destruction waits for the end of the frame. That is why exactly one "stay A" is expected
    // below.
    b.set_active(false);
    h.step();  // A still stays until its destruction at the end of this frame
    h.step();
    for (const auto& e : log.events)
        EXPECT_EQ(e.rfind("exit", 0), std::string::npos) << e;
    EXPECT_EQ(log.events, (std::vector<std::string>{"stay A"}));
}

TEST_F(Scene, MovesOfParentsAndChangedFields_ReachTheWorldAtTheNextStep) {
    h.world().project().layers[5] = "Ghost";
    // The rule is set on the project, not on the physics world, and has to find its way there.
    h.world().project().set_collides(0, 5, false);
    auto& zone = add_sphere("Zone", {0, 0, 0}, true, 1.0f);
    auto& log = zone.add_component<ContactLog>();
    auto& parent = h.world().create_object("Parent");
    parent.transform().set_position({10, 0, 0});
    auto& a = h.world().create_object("A", &parent.transform());
    auto& sphere = a.add_component<eng::SphereCollider>();
    h.step();
    EXPECT_TRUE(log.events.empty());
    parent.transform().set_position({1.4f, 0, 0});  // 1.4 apart: radii 1 + 0.5 reach
    h.step();
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter A", "stay A"}));
    log.events.clear();
    // The radius is a plain field with no setter call to announce the change, so the step has to
    // notice it. At a distance of 1.4 the spheres now miss each other by 0.1.
    sphere.radius = 0.3f;  // 1 + 0.3 no longer reach
    h.step();
    EXPECT_EQ(log.events, (std::vector<std::string>{"exit A"}));
    log.events.clear();
    sphere.radius = 0.5f;
    // The radius reaches again, but the layer changes before the same step. If the step picked up
    // only the radius, an enter would be logged. No exit is due either, as the contact ended one
    // step earlier.
    a.set_layer(5);  // a layer the zone's does not collide with
    h.step();
    EXPECT_TRUE(log.events.empty());
    a.set_layer(0);
    h.step();
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter A", "stay A"}));
}

// A collider right below its body is placed from its local pose, without its world pose being
// read: local moves made while the body moves every step must still reach the world, in the body's
// rotation and scale.
TEST_F(Scene, ColliderBelowAMovingBodyFollowsItsLocalMoves) {
    auto& mover = h.world().create_object("Mover");
    mover.transform().set_local_scale(glm::vec3(2.0f));
    mover.transform().set_euler_angles({0, 90, 0});  // +Z turns into +X
    auto& volume = add_volume_on_body(mover);
    auto& sphere = *volume.get_component<eng::SphereCollider>();
    auto centre = [&] { return sphere.bounds().center; };
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; };
    for (int i = 1; i <= 3; ++i) {
        mover.transform().set_position({0, 0, 0.1f * static_cast<float>(i)});
        h.step();
    }
    // The local offset of 1 along Z is doubled by the scale and turned into +X, giving x = 2; z =
    // 0.3 is the mover's own position after the third move.
    EXPECT_TRUE(near(centre(), {2.0f, 0, 0.3f})) << centre().x << " " << centre().z;
    volume.transform().set_local_position({0, 0, 3});  // written while its world pose is stale
    mover.transform().set_position({0, 0, 0.4f});
    h.step();
    // Local 3 times scale 2 gives x = 6.
    EXPECT_TRUE(near(centre(), {6.0f, 0, 0.4f})) << centre().x << " " << centre().z;
    volume.transform().set_local_position({0, 0, 1});  // the body stands still this time
    h.step();
    EXPECT_TRUE(near(centre(), {2.0f, 0, 0.4f})) << centre().x << " " << centre().z;
    mover.transform().set_local_scale(glm::vec3(1.0f));
    h.step();
    EXPECT_TRUE(near(centre(), {1.0f, 0, 0.4f})) << centre().x << " " << centre().z;
    // With the scale back at 1, the diameter is twice the radius of 0.5.
    EXPECT_NEAR(sphere.bounds().size().x, 1.0f, 1e-4f);
    // The test reads the volume's own world position only here, after the other checks, so that
    // this read cannot refresh a stale pose they depend on.
    EXPECT_TRUE(near(centre(), volume.transform().position()));
}

// A collider taken from below its body keeps following its own transform, also once the body it
// was attached to is destroyed with its object.
TEST_F(Scene, ColliderMovedAwayFromItsBodyOutlivesTheBody) {
    auto& mover = h.world().create_object("Mover");
    auto& volume = add_volume_on_body(mover);
    auto& sphere = *volume.get_component<eng::SphereCollider>();
    h.step();
    // Unparenting has to come before the mover is destroyed, so that the volume does not go with
    // it and the reference to its collider stays valid.
    volume.transform().set_parent(nullptr);
    h.step();
    h.world().destroy(mover);
    h.step();
    volume.transform().set_position({5, 0, 0});
    h.step();
    EXPECT_LT(glm::length(sphere.bounds().center - glm::vec3(5, 0, 0)), 1e-4f);
}

TEST_F(Scene, StaysAreMadeOnlyWhereAComponentListensForThem) {
    auto& zone = add_sphere("Zone", {0, 0, 0}, true, 3.0f);
    auto& counter = zone.add_component<EnterCounter>();
    add_sphere("A", {1, 0, 0}, false);
    h.step();
    EXPECT_EQ(counter.enters, 1);
    // Reads the events of the physics world itself, because a stay that is raised but has no
    // listener would not show in the components.
    auto phases = [] {
        std::vector<eng::physics::ContactPhase> out;
        for (const auto& e : eng::PhysicsSystem::get().world().contact_events())
            out.push_back(e.phase);
        return out;
    };
    EXPECT_EQ(phases(), std::vector<eng::physics::ContactPhase>{eng::physics::ContactPhase::enter});
    h.step();
    // The contact still exists, but without a listener for stays the step raises no event at all.
    EXPECT_TRUE(phases().empty());
    // A listener that comes later hears the stays from the next step on.
    auto& log = zone.add_component<ContactLog>();
    h.step();
    // No enter is logged, since the contact began before the listener was added.
    EXPECT_EQ(log.events, (std::vector<std::string>{"stay A"}));
}

TEST_F(Scene, MovingOutOfTriggerExits) {
    auto& zone = add_sphere("Zone", {0, 0, 0}, true, 3.0f);
    auto& log = zone.add_component<ContactLog>();
    auto& a = add_sphere("A", {1, 0, 0}, false);
    h.step();
    log.events.clear();
    // The spheres reach 3 + 0.5 = 3.5, so a distance of 10 ends the contact. The step that raises
    // the exit gives no stay.
    a.transform().set_position({10, 0, 0});
    h.step();
    EXPECT_EQ(log.events, (std::vector<std::string>{"exit A"}));
}

TEST_F(Scene, CapsuleBodyWalkingIntoSolidBoxStopsAtItsFace) {
    auto& wall = h.world().create_object("Wall");
    wall.transform().set_position({0, 1, 5});
    // The size is the full extent, so a depth of 1 around z = 5 puts the near face at 4.5.
    wall.add_component<eng::BoxCollider>().size = {10, 2, 1};  // face at z = 4.5
    auto& walker = h.world().create_object("Walker");
    walker.transform().set_position({0, 1, 0});
    auto& capsule = walker.add_component<eng::CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 2.0f;
    auto& body = walker.add_component<eng::Body>();
    body.use_gravity = false;
    body.freeze_y = true;
    h.step();
    body.set_velocity({0, 0, 3});
    for (int i = 0; i < 150; ++i) {
        // Set again before each step, so speed lost at the wall is renewed and the body keeps
        // pressing. Unhindered, 150 steps of 0.02 s at 3 m/s would carry it 9 m, well past the
        // wall.
        body.set_velocity({0, 0, 3});
        h.step();
    }
    EXPECT_NEAR(walker.transform().position().z, 4.5f - 0.4f, 0.02f);
    EXPECT_NEAR(walker.transform().position().y, 1.0f, 1e-4f);
}

TEST_F(Scene, CollidersLoadFromSceneFiles) {
    eng::AssetDatabase db{h.world()};
    db.load_texts({{"s.json", R"({"scene": "S", "objects": [
        {"name": "Pen", "components": [{"type": "BoxCollider", "fields": {"size": [4, 2, 4], "is_trigger": true}}]},
        {"name": "Herder", "position": [1, 0, 0], "components": [
          {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8}},
          {"type": "Body", "fields": {"use_gravity": false, "freeze_y": true}}]}]})"}});
    // The scene is built by the name inside the text, "S", not by the file name.
    db.build_scene("S");
    h.step();
    std::vector<eng::Collider*> found;
    // The Herder's capsule spans x from 0.6 to 1.4 and the query ends at 0.5, so only the Pen, a
    // trigger, is found.
    eng::PhysicsSystem::get().overlap_sphere({0, 0, 0}, 0.5f, eng::PhysicsSystem::all_layers, true, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->name(), "Pen");
    // Coming from x = 5, the ray meets the Pen's face at x = 2 before the Herder's at 1.4. Hitting
    // the Herder shows that a ray with default arguments passes through triggers.
    auto hit = eng::PhysicsSystem::get().raycast({5, 0, 0}, {-1, 0, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->name(), "Herder");
}

}  // namespace
