/*
 * Builds the ground, sheep, herders and paths that herding tests share, so that a test states
 * little more than positions and settings. Each builder creates an object in the harness's world
 * and returns a reference to that object or to a component on it. Sheep and herders are assembled
 * while inactive and switched on last, so their components become active with their fields set.
 * The scene struct has no test base class of its own, which lets a fixture inherit from it next to
 * the one from gtest.
 */
#pragma once
// Small herding scenes built in code: flat ground, sheep with an awareness volume, herders.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/path_agent.h"
#include "engine/physics/collider.h"
#include "engine/spline/spline_follower.h"
#include "engine/spline/spline_path.h"
#include "engine/testing/harness.h"
#include "game/sheep.h"
#include "game/sheep_states.h"
#include "game/woldkeep.h"
#include "resources/trigger_event_sender.h"

namespace herding_test {

using Tarnwick::ForgewellFramework::TriggerEventSender;
using Tarnwick::Woldkeep::Sheep;
using Tarnwick::Woldkeep::Woldkeep;

// AddSheep copies these values to the agent, the awareness trigger and the sheep itself. The
// defaults suit short tests, with wandering times well below a second, and a test can change
// single fields and keep the rest.
struct SheepSettings {
    float agentSpeed = 4.0f;
    float awarenessRadius = 3.0f;
    float distanceForFullSpeed = 2.0f;
    glm::vec2 minMaxDistanceToFlee{1.0f, 6.0f};
    float weightForDirection = 0.5f;
    float calculationCooldown = 0.0f;
    glm::vec2 minMaxWanderingRange{0.5f, 1.0f};
    glm::vec2 minMaxWanderingTime{0.2f, 0.4f};
};

struct HerdingScene {
    eng::testing::Harness h{0.02};  // one physics step per frame

    // Walkable ground from -half to +half on X and Z, top at y = 0.
    eng::SceneObject& Ground(float half = 40.0f) {
        eng::SceneObject& o = h.world().create_object("Ground");
        auto& s = o.add_component<eng::nav::NavSurface>();
        // With half = 40 the box measures 80 × 1 × 80 and reaches from -40 to 40. Its centre lies
        // half its height below zero, which puts the top at -0.5 + 0.5 = 0.
        s.set_center({0, -0.5f, 0});
        s.set_size({2 * half, 1, 2 * half});
        return o;
    }

    eng::SceneObject& Point(const std::string& name, glm::vec3 at) {
        eng::SceneObject& o = h.world().create_object(name);
        o.transform().set_position(at);
        return o;
    }

    // A sheep: body collider, path agent, spline follower and a trigger awareness volume on a child.
    Sheep& AddSheep(const std::string& name, glm::vec3 at, const SheepSettings& s = {}) {
        eng::SceneObject& o = h.world().create_object(name);
        // Inactive until the fields are set, so the sheep does not start without its agent or
        // trigger.
        o.set_active(false);
        o.transform().set_position(at);
        o.add_component<eng::SphereCollider>().radius = 0.4f;
        auto& agent = o.add_component<eng::nav::PathAgent>();
        agent.set_speed(s.agentSpeed);
        o.add_component<eng::SplineFollower>();
        // The volume is a child so that it moves with the sheep, yet keeps its trigger apart from
        // the solid body collider on the parent.
        eng::SceneObject& volume = h.world().create_object(name + " Awareness", &o.transform());
        auto& trigger = volume.add_component<eng::SphereCollider>();
        trigger.radius = s.awarenessRadius;
        trigger.set_trigger(true);
        auto& sender = volume.add_component<TriggerEventSender>();
        sender.myCollider = &trigger;
        auto& sheep = o.add_component<Sheep>();
        sheep.agent = &agent;
        // The sheep is given the sender, not the collider, so what enters the volume reaches it
        // through the sender.
        sheep.woldkeepTrigger = &sender;
        sheep.distanceForFullSpeed = s.distanceForFullSpeed;
        sheep.minMaxDistanceToFlee = s.minMaxDistanceToFlee;
        sheep.weightForDirection = s.weightForDirection;
        sheep.calculationCooldown = s.calculationCooldown;
        sheep.minMaxWanderingRange = s.minMaxWanderingRange;
        sheep.minMaxWanderingTime = s.minMaxWanderingTime;
        o.set_active(true);
        return sheep;
    }

    Woldkeep& AddHerder(const std::string& name, glm::vec3 at, float herdingPower = 1.0f) {
        eng::SceneObject& o = h.world().create_object(name);
        o.set_active(false);
        o.transform().set_position(at);
        o.add_component<eng::SphereCollider>().radius = 0.4f;
        auto& w = o.add_component<Woldkeep>();
        w.herdingPower = herdingPower;
        o.set_active(true);
        return w;
    }

    // A straight spline from `from` to `to`.
    eng::SplinePath& Line(const std::string& name, glm::vec3 from, glm::vec3 to) {
        eng::SceneObject& o = h.world().create_object(name);
        auto& path = o.add_component<eng::SplinePath>();
        // A polyline joins its points with straight segments, so two points are enough.
        path.set_kind(eng::SplineKind::polyline);
        path.set_points({from, to});
        return path;
    }
};

}  // namespace herding_test
