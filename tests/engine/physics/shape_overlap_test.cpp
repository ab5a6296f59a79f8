// Which shape pairs overlap: exact tests (touching counts), rotations and scale, seen through
// trigger contacts with each shape in turn as the trigger.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_world.h"

namespace {

using namespace eng::physics;

// The identity quaternion is written with w first. A test that needs just a scale passes a turn of
// 0 degrees to reach the third parameter.
Pose at(glm::vec3 position, glm::quat rotation = glm::quat(1, 0, 0, 0), glm::vec3 scale = glm::vec3(1)) {
    Pose p;
    p.position = position;
    p.rotation = rotation;
    p.scale = scale;
    return p;
}

glm::quat about(float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); }

const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);

// One row of the table: two posed shapes and whether they should overlap. The name is there for
// the failure message.
struct Case {
    const char* name;
    Shape a;
    Pose a_pose;
    Shape b;
    Pose b_pose;
    bool overlap;
};

// These shapes stand above the table because its rows copy them, and globals in one source file
// are initialised from top to bottom.
const Sphere unit_sphere{glm::vec3(0), 1.0f};
const Sphere small_sphere{glm::vec3(0), 0.5f};
// Turned 45 degrees, its edge reaches sqrt(2) = 1.414 from the centre. Against an unturned box the
// limit is therefore 1 + 1.414 = 2.414, between the rows at 2.35 and 2.45; for two crossed edges
// it is 2.828, between 2.8 and 2.86.
const Box unit_box{glm::vec3(0), glm::vec3(1)};
// The height of 3 includes both caps: 3 - 2 * 0.5 leaves a segment 2 long, and the tips are at y =
// -1.5 and 1.5.
const Capsule upright{glm::vec3(0), 0.5f, 3.0f, Axis::y};  // segment from y = -1 to 1
const Capsule along_x{glm::vec3(0), 0.5f, 3.0f, Axis::x};
const Capsule along_z{glm::vec3(0), 0.5f, 3.0f, Axis::z};

// Most rows come in pairs just inside and just outside the limit. A small sphere at (1.28, 1.28,
// 1.28) is 0.28 * sqrt(3) = 0.485 from the box corner and touches; at 1.3 the gap is 0.52, more
// than its radius 0.5. Scale along a capsule's axis stretches its length but not its radius:
// height 2 scaled by 2 puts the tip at y = 2, past the sphere's lowest point at 1.95. A sphere
// takes the largest component even sideways: 0.5 * 3 + 0.5 = 2 covers the 1.9 along x.
const Case cases[] = {
    {"spheres touching", unit_sphere, at({0, 0, 0}), unit_sphere, at({2, 0, 0}), true},
    {"spheres apart", unit_sphere, at({0, 0, 0}), unit_sphere, at({2.01f, 0, 0}), false},
    {"sphere at a box face", small_sphere, at({1.49f, 0, 0}), unit_box, at({0, 0, 0}), true},
    {"sphere off a box face", small_sphere, at({1.51f, 0, 0}), unit_box, at({0, 0, 0}), false},
    {"sphere at a box corner", small_sphere, at({1.28f, 1.28f, 1.28f}), unit_box, at({0, 0, 0}), true},
    {"sphere off a box corner, bounds overlapping", small_sphere, at({1.3f, 1.3f, 1.3f}), unit_box, at({0, 0, 0}), false},
    {"sphere at the edge of a turned box", Sphere{glm::vec3(0), 0.2f}, at({1.6f, 0, 0}), unit_box, at({0, 0, 0}, about(45, Y)), true},
    {"sphere off the edge of a turned box", Sphere{glm::vec3(0), 0.2f}, at({1.65f, 0, 0}), unit_box, at({0, 0, 0}, about(45, Y)), false},
    {"sphere off the face of a turned box, inside its unturned corner", small_sphere, at({1.1f, 0, 1.1f}), unit_box,
     at({0, 0, 0}, about(45, Y)), false},
    {"sphere centre offset by the pose", Sphere{glm::vec3(0, 0, 3), 0.5f}, at({0, 0, -3}), unit_box, at({0, 0, 0}), true},
    {"turned boxes, corner into face", unit_box, at({0, 0, 0}), unit_box, at({2.35f, 0, 0}, about(45, Y)), true},
    {"turned boxes, corner short of face", unit_box, at({0, 0, 0}), unit_box, at({2.45f, 0, 0}, about(45, Y)), false},
    {"crossed box edges touching", unit_box, at({0, 0, 0}, about(45, Z)), unit_box, at({0, 2.8f, 0}, about(45, X)), true},
    {"crossed box edges apart (only the edge axis separates)", unit_box, at({0, 0, 0}, about(45, Z)), unit_box,
     at({0, 2.86f, 0}, about(45, X)), false},
    {"capsule side at a sphere", upright, at({0, 0, 0}), small_sphere, at({0.99f, 0.5f, 0}), true},
    {"capsule cap at a sphere", upright, at({0, 0, 0}), small_sphere, at({0.6f, 1.75f, 0}), true},
    {"capsule cap off a sphere", upright, at({0, 0, 0}), small_sphere, at({0.9f, 1.9f, 0}), false},
    {"capsule lying on a box", along_x, at({0, 1.45f, 0}), unit_box, at({0, 0, 0}), true},
    {"capsule above a box", along_x, at({0, 1.55f, 0}), unit_box, at({0, 0, 0}), false},
    {"capsule along a box edge", along_x, at({0, 1.3f, 1.3f}), unit_box, at({0, 0, 0}), true},
    {"capsule beside a box edge", along_x, at({0, 1.4f, 1.4f}), unit_box, at({0, 0, 0}), false},
    {"capsule through a box", along_x, at({0, 0, 0}), Box{glm::vec3(0), glm::vec3(0.1f)}, at({0, 0, 0}), true},
    {"capsule beside a turned box", upright, at({1.9f, 0, 0}), unit_box, at({0, 0, 0}, about(45, Y)), true},
    {"crossed capsules touching", along_x, at({0, 0, 0}), along_z, at({0, 0.99f, 0}), true},
    {"crossed capsules apart", along_x, at({0, 0, 0}), along_z, at({0, 1.01f, 0}), false},
    {"capsule turned onto another", upright, at({0, 0, 0}, about(90, Z)), along_x, at({0, 1.01f, 0}), false},
    {"parallel capsules side by side", upright, at({0, 0, 0}), upright, at({0.99f, 0.3f, 0}), true},
    {"capsule stretched by scale reaches a sphere", Capsule{glm::vec3(0), 0.5f, 2.0f, Axis::y}, at({0, 0, 0}, about(0, Y), {1, 2, 1}),
     small_sphere, at({0, 2.45f, 0}), true},
    {"capsule without the scale does not", Capsule{glm::vec3(0), 0.5f, 2.0f, Axis::y}, at({0, 0, 0}), small_sphere,
     at({0, 2.45f, 0}), false},
    {"box stretched by scale", unit_box, at({0, 0, 0}, about(0, Y), {2, 1, 1}), small_sphere, at({2.4f, 0, 0}), true},
    {"sphere radius scales by the largest component", small_sphere, at({0, 0, 0}, about(0, Y), {1, 3, 1}), small_sphere,
     at({1.9f, 0, 0}), true},
};

class ShapeOverlap : public testing::TestWithParam<Case> {};

TEST_P(ShapeOverlap, EitherShapeAsTrigger_SeesTheOther) {
    const Case& c = GetParam();
    // Shape a is created first in both passes and just the trigger role changes, so a pair test
    // that works in one order alone is caught.
    for (const bool a_is_trigger : {true, false}) {
        // A new world for each pass keeps contacts of the first out of the second count. It uses
        // the default definition, so the broadphase is not varied here.
        PhysicsWorld world;
        ColliderDef a;
        a.shape = c.a;
        a.pose = c.a_pose;
        a.is_trigger = a_is_trigger;
        ColliderDef b;
        b.shape = c.b;
        b.pose = c.b_pose;
        b.is_trigger = !a_is_trigger;
        world.create_collider(a);
        world.create_collider(b);
        world.step(0.02f);
        // One contact and not two, because exactly one of the colliders is a trigger; two triggers
        // would each report the other.
        EXPECT_EQ(world.contact_count(), c.overlap ? 1u : 0u) << c.name << (a_is_trigger ? " (a as trigger)" : " (b as trigger)");
    }
}

// The case names hold spaces and commas, which test names may not, so GoogleTest numbers the
// instances and the message above supplies the name.
INSTANTIATE_TEST_SUITE_P(Table, ShapeOverlap, testing::ValuesIn(cases));

}  // namespace
