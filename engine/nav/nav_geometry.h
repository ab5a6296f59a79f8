#pragma once
/// The walkable ground of a scene as the navigation mesh sees it: boxes whose top faces are ground
/// (a field, floor tiles) and boxes that cut holes into it (fences, buildings). Boxes have ids so
/// that scene objects can add, move and remove theirs; every change grows a dirty area that tells
/// the mesh which tiles to rebuild.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace eng::nav {

/// An axis-aligned box in world space. Empty when any `max` component is below its `min`.
struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    /// True when the two boxes share a point on the X and Z axes (Y is ignored: tiles are columns).
    bool overlaps_xz(const Aabb& other) const;
    /// True when `p` lies inside the box on the X and Z axes.
    bool contains_xz(const glm::vec3& p) const;
    /// The smallest box holding both.
    Aabb merged(const Aabb& other) const;
    /// The box grown by `margin` on every side.
    Aabb expanded(float margin) const;
};

/// What a box contributes to the navigation mesh.
enum class NavBoxKind : std::uint8_t {
    walkable,  ///< its upward faces are ground (other faces are solid but not walkable)
    obstacle,  ///< solid and never walkable, not even on top: it carves a hole into the ground
};

/// One box of the geometry. `rotation` may turn it freely; the mesh rasterises its twelve triangles.
struct NavBox {
    glm::vec3 center{0.0f};
    glm::vec3 half_extents{0.5f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // w, x, y, z: identity
    NavBoxKind kind = NavBoxKind::walkable;

    /// The eight corners in world space.
    std::array<glm::vec3, 8> corners() const;
    /// The world-space bounds of the rotated box.
    Aabb bounds() const;
};

/// Identifies a box inside one `NavGeometry`. Value 0 is "no box".
struct BoxId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(BoxId, BoxId) = default;
};

/// A box with its id.
struct NavBoxEntry {
    BoxId id;
    NavBox box;
};

/// The boxes the navigation mesh is built from.
class NavGeometry {
  public:
    /// Adds a box. A box with a non-finite value, a negative half extent, no extent on X or Z, or
    /// a zero rotation is refused with an error log naming the fault; the result is then `BoxId{}`.
    BoxId add(const NavBox& box);
    /// Adds a walkable, axis-aligned box spanning `bounds`.
    BoxId add_walkable(const Aabb& bounds);
    /// Adds an obstacle, axis-aligned box spanning `bounds`.
    BoxId add_obstacle(const Aabb& bounds);
    /// Replaces a box (its old and new bounds become dirty). False, with a warning, for an unknown
    /// id; false, with an error, for an invalid box (the old one stays).
    bool set(BoxId id, const NavBox& box);
    /// Removes a box. False, with a warning, for an unknown id.
    bool remove(BoxId id);
    /// Removes every box; the bounds of all of them become dirty.
    void clear();

    /// The box of `id`, or null.
    const NavBox* find(BoxId id) const;
    /// Every box, in no particular order.
    std::span<const NavBoxEntry> boxes() const { return boxes_; }
    bool empty() const { return boxes_.empty(); }
    /// Bounds of the walkable boxes (nullopt when there is none).
    std::optional<Aabb> walkable_bounds() const;

    /// The area changed since the last `take_dirty`, or nullopt when nothing changed.
    const std::optional<Aabb>& dirty() const { return dirty_; }
    /// Returns the dirty area and forgets it.
    std::optional<Aabb> take_dirty();

  private:
    void mark_dirty(const Aabb& area);

    std::vector<NavBoxEntry> boxes_;
    std::uint32_t next_id_ = 1;
    std::optional<Aabb> dirty_;
};

}  // namespace eng::nav
