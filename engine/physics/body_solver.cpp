#include "engine/physics/body_solver.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/narrowphase.h"

namespace eng::physics {
namespace {

constexpr int max_substeps = 16;
constexpr float slop = 1e-4f;
// A push whose direction keeps less than this share of the contact normal once frozen axes are
// removed cannot free the body (it would slide far to gain little) and is skipped.
constexpr float min_free_share = 0.2f;

glm::vec3 without_frozen(glm::vec3 v, const BodySlot& b) {
    for (int i = 0; i < 3; ++i)
        if (b.freeze[i]) v[i] = 0.0f;
    return v;
}

float smallest_size(const WorldShape& s) {
    if (s.kind == ShapeKind::round) return s.radius;
    return std::min(s.half.x, std::min(s.half.y, s.half.z));
}

Aabb merged(const Aabb& a, const Aabb& b) {
    return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

void sort_by_creation(WorldState& ws, std::vector<std::uint32_t>& slots) {
    std::sort(slots.begin(), slots.end(),
              [&](std::uint32_t a, std::uint32_t b) { return ws.colliders[a].seq < ws.colliders[b].seq; });
}

// Gathers the colliders the body may be pushed out of, in creation order: solids on the layers its
// solids collide with, on no dynamic or character body.
void gather_obstacles(WorldState& ws, std::uint32_t body, const Aabb& region, LayerMask mask) {
    ws.candidates.clear();
    visit_bounds(ws, region, mask, true, false, [&](std::uint32_t slot) {
        const ColliderSlot& o = ws.colliders[slot];
        if (o.body == body) return;
        if (o.body != no_slot && ws.bodies[o.body].type != BodyType::kinematic) return;
        ws.candidates.push_back(slot);
    });
    sort_by_creation(ws, ws.candidates);
}

// The share of `normal` left on the ground plane once the body's frozen axes are removed, and the
// unit direction of that part; a push along it by depth / share frees the body.
float ground_share(glm::vec3 normal, const BodySlot& b, glm::vec3& direction) {
    normal.y = 0.0f;
    normal = without_frozen(normal, b);
    const float share = glm::length(normal);
    if (share >= min_free_share) direction = normal / share;
    return share;
}

// Moves one body; true when its position changed. Its colliders are placed afterwards, all at
// once, since they are never obstacles to another dynamic body.
bool solve_body(WorldState& ws, std::uint32_t index, float dt) {
    BodySlot& b = ws.bodies[index];
    glm::vec3 v = b.velocity;
    if (b.use_gravity) v += ws.def.gravity * dt;
    v = without_frozen(v, b);

    ws.solids.clear();
    ws.shapes.clear();
    LayerMask mask = 0;
    for (const std::uint32_t slot : b.colliders) {
        const ColliderSlot& c = ws.colliders[slot];
        if (!c.enabled || c.is_trigger) continue;
        ws.solids.push_back(slot);
        ws.shapes.push_back(c.world);
        mask |= ws.layers.collision_mask(c.layer);
    }
    const glm::vec3 start = b.position;
    glm::vec3 position = start;
    if (ws.solids.empty()) {
        position += v * dt;
    } else {
        const float distance = glm::length(v) * dt;
        float size = smallest_size(ws.shapes[0]);
        Aabb region = ws.shapes[0].bounds;
        for (std::size_t k = 1; k < ws.shapes.size(); ++k) {
            size = std::min(size, smallest_size(ws.shapes[k]));
            region = merged(region, ws.shapes[k].bounds);
        }
        size = std::max(size, 0.01f);
        const glm::vec3 margin(distance + size);
        gather_obstacles(ws, index, {region.min - margin, region.max + margin}, mask);

        const int substeps =
            std::clamp(static_cast<int>(std::ceil(distance / (0.5f * size))), 1, max_substeps);
        const float h = dt / static_cast<float>(substeps);
        auto shift = [&](const glm::vec3& delta) {
            position += delta;
            for (WorldShape& s : ws.shapes)
                translate(s, delta);
        };
        for (int step = 0; step < substeps; ++step) {
            shift(v * h);
            for (int pass = 0; pass < ws.def.solver_iterations; ++pass) {
                bool pushed = false;
                for (std::size_t k = 0; k < ws.solids.size(); ++k) {
                    const ColliderSlot& mine = ws.colliders[ws.solids[k]];
                    for (const std::uint32_t other : ws.candidates) {
                        const ColliderSlot& o = ws.colliders[other];
                        if (!ws.layers.collides(mine.layer, o.layer)) continue;
                        if (!overlaps(ws.shapes[k].bounds, o.world.bounds)) continue;
                        glm::vec3 normal;
                        float depth = 0.0f;
                        if (!shapes_penetration(ws.shapes[k], o.world, normal, depth) || depth <= slop)
                            continue;
                        const glm::vec3 free_normal = without_frozen(normal, b);
                        const float share = glm::length(free_normal);
                        if (share < min_free_share) continue;
                        const glm::vec3 direction = free_normal / share;
                        shift(direction * (depth / share));
                        const float into = glm::dot(v, direction);
                        if (into < 0.0f) v -= direction * into;
                        pushed = true;
                    }
                }
                if (!pushed) break;
            }
        }
    }
    b.velocity = v;
    b.position = position;
    return position != start;
}

}  // namespace

void solve_dynamic_bodies(WorldState& ws, float dt) {
    ws.moved_bodies.clear();
    for (std::uint32_t i = 0; i < ws.bodies.size(); ++i) {
        const BodySlot& b = ws.bodies[i];
        if (b.alive && b.type == BodyType::dynamic && solve_body(ws, i, dt)) ws.moved_bodies.push_back(i);
    }
    for (const std::uint32_t i : ws.moved_bodies)
        refresh_colliders(ws, ws.bodies[i]);
}

void follow_kinematic_bodies(WorldState& ws, float dt) {
    for (BodySlot& b : ws.bodies) {
        if (!b.alive || b.type == BodyType::dynamic) continue;
        if (!b.has_target) {
            b.velocity = glm::vec3(0.0f);
            continue;
        }
        b.has_target = false;
        b.velocity = (b.target_position - b.position) / dt;
        if (b.target_position == b.position && b.target_rotation == b.rotation) continue;
        b.position = b.target_position;
        b.rotation = b.target_rotation;
        refresh_colliders(ws, b);
    }
}

namespace {

// Candidates are found once per step, with the bounds grown by this much: pairs that pushes bring
// together from further apart wait for the next step.
constexpr float character_margin = 0.1f;

// Moves a character body by `delta`, with the world shapes of its solids (placed anew from the
// body once the pushes are done).
void push_character(WorldState& ws, std::uint32_t solid, const glm::vec3& delta, float dt) {
    auto& solids = ws.character_solids;
    const std::uint32_t body = solids[solid].body;
    BodySlot& b = ws.bodies[body];
    b.position += delta;
    b.velocity += delta / dt;
    b.pushed = true;
    for (std::uint32_t k = solids[solid].first; k < solids.size() && solids[k].body == body; ++k)
        translate(ws.colliders[solids[k].slot].world, delta);
}

}  // namespace

void push_characters(WorldState& ws, float dt) {
    auto& solids = ws.character_solids;
    solids.clear();
    ws.character_bodies.clear();
    for (std::uint32_t i = 0; i < ws.bodies.size(); ++i) {
        BodySlot& b = ws.bodies[i];
        if (!b.alive || b.type != BodyType::character) continue;
        b.pushed = false;
        const auto first = static_cast<std::uint32_t>(solids.size());
        for (const std::uint32_t slot : b.colliders) {
            const ColliderSlot& c = ws.colliders[slot];
            if (!c.enabled || c.is_trigger) continue;
            ws.character_index[slot] = static_cast<std::uint32_t>(solids.size());
            solids.push_back({slot, i, first});
        }
        if (solids.size() > first) ws.character_bodies.push_back(i);
    }
    if (solids.empty()) return;

    // Who may touch whom: other characters' solids (each pair once) and the other solids.
    ws.character_pairs.clear();
    ws.character_obstacles.clear();
    // Room for two neighbours per solid from the start, so that a crowd pressing closer than ever
    // rarely grows the lists in a running scene.
    if (ws.character_pairs.capacity() < 2 * solids.size()) ws.character_pairs.reserve(2 * solids.size());
    if (ws.character_obstacles.capacity() < 2 * solids.size())
        ws.character_obstacles.reserve(2 * solids.size());
    const glm::vec3 margin(character_margin);
    for (std::uint32_t i = 0; i < solids.size(); ++i) {
        const std::uint32_t slot = solids[i].slot;
        const ColliderSlot& c = ws.colliders[slot];
        ws.candidates.clear();
        visit_bounds(ws, {ws.bounds[slot].min - margin, ws.bounds[slot].max + margin},
                     ws.layers.collision_mask(c.layer), true, false, [&](std::uint32_t other) {
                         if (ws.colliders[other].body != c.body) ws.candidates.push_back(other);
                     });
        sort_by_creation(ws, ws.candidates);
        for (const std::uint32_t other : ws.candidates) {
            const std::uint32_t j = ws.character_index[other];
            if (j == no_slot)
                ws.character_obstacles.emplace_back(i, other);
            else if (j > i)
                ws.character_pairs.emplace_back(i, j);
        }
    }

    for (int pass = 0; pass < ws.def.solver_iterations; ++pass) {
        bool pushed = false;
        for (const auto& [i, j] : ws.character_pairs) {
            glm::vec3 normal;
            float depth = 0.0f;
            if (!shapes_penetration(ws.colliders[solids[i].slot].world, ws.colliders[solids[j].slot].world,
                                    normal, depth) ||
                depth <= slop)
                continue;
            glm::vec3 direction;
            const float share = ground_share(normal, ws.bodies[solids[i].body], direction);
            if (share < min_free_share) continue;
            const glm::vec3 half = direction * (0.5f * depth / share);
            push_character(ws, i, half, dt);
            push_character(ws, j, -half, dt);
            pushed = true;
        }
        for (const auto& [i, other] : ws.character_obstacles) {
            glm::vec3 normal;
            float depth = 0.0f;
            if (!shapes_penetration(ws.colliders[solids[i].slot].world, ws.colliders[other].world, normal,
                                    depth) ||
                depth <= slop)
                continue;
            glm::vec3 direction;
            const float share = ground_share(normal, ws.bodies[solids[i].body], direction);
            if (share < min_free_share) continue;
            push_character(ws, i, direction * (depth / share), dt);
            pushed = true;
        }
        if (!pushed) break;
    }
    for (const WorldState::CharacterSolid& s : solids)
        ws.character_index[s.slot] = no_slot;
    for (const std::uint32_t i : ws.character_bodies)
        if (ws.bodies[i].pushed) refresh_colliders(ws, ws.bodies[i]);
}

}  // namespace eng::physics
