/*
 * Builds the herd simulation in a world and gives its objects the behaviour that runs in each
 * physics step. Build sets the layer matrix first, then adds field, obstacles, pen, herder and
 * sheep, and builds the navigation mesh last. During play the Awareness and Pen triggers set flags
 * on a Sheep, which acts on them in its own physics step and walks through its PathAgent. The
 * caller's one Counts object is shared by pen, herder and sheep. Random draws come from generators
 * seeded with kSeed, one for placement and one for each sheep.
 */
#include "bench/herd/herd_scenario.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/registration.h"
#include "engine/core/world.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/navigation_system.h"
#include "engine/nav/path_agent.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/time/clock.h"

namespace herd {
namespace {

constexpr float kHalfField = 50.0f;
constexpr float kWalkable = kHalfField - 0.5f;  // the walkable area keeps 0.5 from the field's edge
constexpr float kSheepRadius = 0.4f;
constexpr std::array<glm::vec2, 8> kObstacles = {
    {{15, 5}, {-15, -5}, {5, 15}, {-5, -15}, {38, 22}, {-38, 22}, {38, -22}, {-38, -22}}};
// Half of the 3-unit box side that Build gives each obstacle; change both together, or Clear tests
// the wrong area.
constexpr float kObstacleHalf = 1.5f;
constexpr glm::vec3 kPenCentre{0, 0, -45};
constexpr float kPenHalf = 5.0f;
// Lies on the field's edge, past the pen's centre. Flee uses it only for a direction, so it need
// not be walkable.
constexpr glm::vec3 kPenTarget{0, 0, -50};
constexpr float kHerderRadius = 30.0f;
constexpr float kHerderSpeed = 6.0f;
constexpr float kWanderSpeed = 1.2f;
constexpr float kFleeSpeed = 3.5f;
constexpr float kFleeEvery = 0.3f;

// These values index the project's layer names and its collision matrix, so they must stay below
// 32.
enum Layer { kObstacle = 1, kSheep = 2, kHerder = 3, kGround = 4, kAwareness = 5, kPen = 6 };

glm::vec3 Flat(glm::vec3 v) {
    return {v.x, 0.0f, v.z};
}
// Gives the zero vector for lengths up to 1e-6 instead of dividing by zero. A sheep exactly under
// the herder then flees by the pull of the pen alone.
glm::vec3 Normalised(glm::vec3 v) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : glm::vec3(0.0f);
}

// Tells its sheep when the herder (the only collider its layer sees) comes and goes.
class Awareness : public eng::Component {
  public:
    Sheep* sheep = nullptr;
    // A bool is enough, with no count of contacts, because the scenario has one herder with one
    // collider.
    void on_trigger_enter(eng::Collider&) override { sheep->SetHerderNear(true); }
    void on_trigger_exit(eng::Collider&) override { sheep->SetHerderNear(false); }
};

// Counts the sheep that enter (the only colliders its layer sees) and sends them back out.
class Pen : public eng::Component {
  public:
    Counts* counts = nullptr;
    void on_trigger_enter(eng::Collider& other) override {
        Sheep* sheep = other.get_component<Sheep>();
        if (sheep == nullptr) return;
        ++counts->pen;
        // Read here because the sheep's next physics step clears its fleeing flag when it leaves
        // the pen.
        if (sheep->Fleeing()) ++counts->pen_fleeing;
        sheep->SendToField();
    }
};

// Goes round the centre on a circle, placed by code every physics step.
class Herder : public eng::Component {
  public:
    Counts* counts = nullptr;
    void on_physics_step() override {
        // Counts steps of the whole world, not of an object, because Build makes exactly one
        // Herder.
        ++counts->physics_steps;
        // 6 / 30 gives 0.2 radians per second: 0.004 in a step of 0.02 s, and about 31.4 s for a
        // full circle.
        angle_ += kHerderSpeed / kHerderRadius * eng::time::delta_time();
        transform().set_position({kHerderRadius * std::cos(angle_), 1.0f, kHerderRadius * std::sin(angle_)});
    }

  private:
    // Zero matches the start position {30, 1, 0} set in Build, so the first step does not make the
    // herder jump.
    float angle_ = 0.0f;
};

const bool registered = [] {
    eng::register_type<Sheep>("Herd.Sheep", eng::TypeKind::component);
    eng::register_type<Awareness>("Herd.Awareness", eng::TypeKind::component);
    eng::register_type<Pen>("Herd.Pen", eng::TypeKind::component);
    eng::register_type<Herder>("Herd.Herder", eng::TypeKind::component);
    return true;
}();

// Clears the whole matrix before allowing five pairs; the other way round, the loop would wipe
// them out. Ground collides with nothing, so the sheep's height rests on their bodies having
// gravity off.
void SetLayers(eng::World& world) {
    eng::ProjectSettings& p = world.project();
    p.layers[kObstacle] = "Obstacle";
    p.layers[kSheep] = "Sheep";
    p.layers[kHerder] = "Herder";
    p.layers[kGround] = "Ground";
    p.layers[kAwareness] = "Awareness";
    p.layers[kPen] = "Pen";
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b)
            p.set_collides(a, b, false);
    p.set_collides(kSheep, kObstacle, true);
    p.set_collides(kSheep, kSheep, true);
    p.set_collides(kSheep, kHerder, true);
    p.set_collides(kAwareness, kHerder, true);
    p.set_collides(kPen, kSheep, true);
}

// Returns the object inactive, so the caller can add components and set the collider up before
// calling set_active(true).
eng::SceneObject& Box(eng::World& world, const char* name, int layer, glm::vec3 centre, glm::vec3 size) {
    eng::SceneObject& o = world.create_object(name);
    o.set_active(false);
    o.set_layer(layer);
    o.transform().set_position(centre);
    o.add_component<eng::BoxCollider>().size = size;
    return o;
}

// Takes p.y as world z. The margin is 0.4 + 0.5 = 0.9, so an obstacle rules out points less than
// 2.4 from its centre on both axes: the one at (15, 5) blocks x from 12.6 to 17.4 where z is
// between 2.6 and 7.4.
bool Clear(glm::vec2 p) {
    const float margin = kSheepRadius + 0.5f;
    for (const glm::vec2 o : kObstacles)
        if (std::abs(p.x - o.x) < kObstacleHalf + margin && std::abs(p.y - o.y) < kObstacleHalf + margin)
            return false;
    return !(std::abs(p.x - kPenCentre.x) < kPenHalf + margin &&
             std::abs(p.y - kPenCentre.z) < kPenHalf + margin);
}

void AddSheep(eng::World& world, int index, glm::vec3 at, Counts& counts, eng::Transform& herder) {
    eng::SceneObject& o = world.create_object("Sheep");
    o.set_active(false);
    o.set_layer(kSheep);
    o.transform().set_position(at);
    eng::Body& body = o.add_component<eng::Body>();
    body.character = true;
    body.use_gravity = false;
    auto& shape = o.add_component<eng::SphereCollider>();
    shape.radius = kSheepRadius;
    shape.center = {0, kSheepRadius, 0};
    auto& agent = o.add_component<eng::nav::PathAgent>();
    agent.set_acceleration(1000.0f);  // the peer's sheep walk at their speed at once
    agent.set_angular_speed(720.0f);
    Sheep& sheep = o.add_component<Sheep>();
    // The second argument is 1, 3, 5 and so on, different for each sheep. As each has its own
    // generator, the draws of one never shift those of another.
    sheep.rng = eng::Random(kSeed, 2u * static_cast<std::uint64_t>(index) + 1u);
    sheep.counts = &counts;
    sheep.herder = &herder;

    // Layers belong to objects, so the trigger needs a child of its own to see the herder while
    // the sheep's body meets obstacles and other sheep. As a child it also moves with the sheep.
    eng::SceneObject& volume = world.create_object("Awareness", &o.transform());
    volume.set_layer(kAwareness);
    auto& trigger = volume.add_component<eng::SphereCollider>();
    trigger.radius = 4.0f;
    trigger.center = {0, kSheepRadius, 0};
    trigger.set_trigger(true);
    volume.add_component<Awareness>().sheep = &sheep;
    o.set_active(true);
}

}  // namespace

// Draws points until one is clear, so the number of draws varies. The blocked areas cover about
// 307 of 9801 square units, so few draws are rejected. Other sheep are not considered, and two may
// start overlapping.
glm::vec3 FreePoint(eng::Random& rng) {
    for (;;) {
        const glm::vec2 p(rng.range_float(-kWalkable, kWalkable), rng.range_float(-kWalkable, kWalkable));
        if (Clear(p)) return {p.x, 0.0f, p.y};
    }
}

void Sheep::on_create() {
    // Works because AddSheep adds the PathAgent before the Sheep.
    agent_ = get_component<eng::nav::PathAgent>();
}

void Sheep::on_physics_step() {
    const float dt = eng::time::delta_time();
    // Handled first, so the rest of the step starts from the new place. The agent is stopped
    // before the move, so it does not go on with a path planned from inside the pen.
    if (sendToField_) {
        sendToField_ = false;
        fleeing_ = false;
        agent_->stop();
        transform().set_position(FreePoint(rng));
    }
    if (!started_) {
        started_ = true;
        timer_ = rng.range_float(2.0f, 5.0f);
        Wander();
    } else if ((timer_ -= dt) <= 0.0f) {
        // Adding instead of assigning carries the overshoot over: a timer at -0.01 with a draw of
        // 3.0 becomes 2.99. The draw is made even when the wander below is skipped.
        timer_ += rng.range_float(2.0f, 5.0f);
        if (!herderNear_ && !fleeing_) Wander();
    }
    sinceFlee_ += dt;
    // sinceFlee_ starts at 1e9, so the first flight begins at once; later ones wait 0.3 s, about
    // 15 steps of 0.02 s.
    if (herderNear_ && sinceFlee_ >= kFleeEvery) Flee();
    const bool walking = agent_->has_path();
    // A flight ends when the agent has no path left, not when the herder leaves; until then
    // wandering stays blocked.
    if (fleeing_ && !walking) fleeing_ = false;
    if (walking) ++counts->moves;
}

void Sheep::Wander() {
    const float angle = rng.range_float(0.0f, 6.2831853f);
    const float distance = rng.range_float(3.0f, 8.0f);
    glm::vec3 to =
        Flat(transform().position()) + distance * glm::vec3(std::cos(angle), 0.0f, std::sin(angle));
    // Clamping can shorten or bend the walk: from x = 48, going 8 straight along x gives 56, which
    // becomes 49.5.
    to.x = std::clamp(to.x, -kWalkable, kWalkable);
    to.z = std::clamp(to.z, -kWalkable, kWalkable);
    ++counts->wander_picks;
    Walk(to, kWanderSpeed);
}

void Sheep::Flee() {
    const glm::vec3 at = Flat(transform().position());
    const glm::vec3 away = Normalised(at - Flat(herder->position()));
    const glm::vec3 pen = Normalised(kPenTarget - at);
    sinceFlee_ = 0.0f;
    fleeing_ = true;
    ++counts->flee_picks;
    // Mixes 0.7 away from the herder with 0.3 towards the pen, then scales to 4 units. With the
    // sheep at the origin and the herder at x = 3, the mix (-0.7, 0, -0.3) gives a target near
    // (-3.68, 0, -1.58).
    Walk(at + Normalised(0.3f * pen + 0.7f * away) * 4.0f, kFleeSpeed);
}

void Sheep::Walk(glm::vec3 destination, float speed) {
    agent_->set_speed(speed);
    agent_->set_destination(destination);
}

void Build(eng::World& world, int sheep, Counts& counts) {
    SetLayers(world);
    // Centred at y = -0.5 and 1 high, so its top lies at y = 0, the height FreePoint returns.
    eng::SceneObject& field =
        Box(world, "Field", kGround, {0, -0.5f, 0}, {2 * kHalfField, 1, 2 * kHalfField});
    auto& ground = field.add_component<eng::nav::NavSurface>();
    ground.set_size({2 * kHalfField, 1, 2 * kHalfField});
    eng::nav::NavMeshHints hints;
    hints.agent_radius = 0.5f;
    ground.set_mesh_hints(hints);
    field.set_active(true);
    for (const glm::vec2 at : kObstacles) {
        eng::SceneObject& o = Box(world, "Obstacle", kObstacle, {at.x, 1, at.y}, {3, 2, 3});
        o.add_component<eng::nav::NavObstacle>().set_size({3, 2, 3});
        o.set_active(true);
    }
    eng::SceneObject& pen = Box(world, "Pen", kPen, kPenCentre, {2 * kPenHalf, 2, 2 * kPenHalf});
    pen.get_component<eng::BoxCollider>()->set_trigger(true);
    pen.add_component<Pen>().counts = &counts;
    pen.set_active(true);

    eng::SceneObject& herder = world.create_object("Herder");
    herder.set_active(false);
    herder.set_layer(kHerder);
    herder.transform().set_position({kHerderRadius, 1, 0});
    eng::Body& body = herder.add_component<eng::Body>();
    body.kinematic = true;
    body.use_gravity = false;
    auto& capsule = herder.add_component<eng::CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 2.0f;
    herder.add_component<Herder>().counts = &counts;
    herder.set_active(true);

    // Positions are drawn in index order from one generator, so sheep i starts at the same point
    // whatever the total.
    eng::Random place(kSeed);
    for (int i = 0; i < sheep; ++i)
        AddSheep(world, i, FreePoint(place), counts, herder.transform());
    // Comes last, when the surface and the obstacles exist, so the mesh is there before the sheep
    // ask for paths in their first physics step.
    world.system<eng::nav::NavigationSystem>().build_now();
}

}  // namespace herd
