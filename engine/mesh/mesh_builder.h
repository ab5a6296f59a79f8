#pragma once
/// Builds meshes in code out of primitives: boxes, rounded boxes, spheres and ellipsoids,
/// cylinders, cones and frustums, capsules between two points, faceted low-poly balls. Each
/// primitive goes into the current part, placed by the current frame (a local → mesh matrix), and
/// may be faceted (one normal per triangle, the low-poly look) or smooth.
///
///   MeshBuilder b("lamp");
///   b.part("post", {0.3f, 0.3f, 0.3f, 1}, /*takes_renderer_colour=*/false);
///   b.cylinder({0, 0, 0}, {0, 2, 0}, 0.05f);
///   b.part("glass", glm::vec4(1), true);
///   b.sphere({0, 2.1f, 0}, glm::vec3(0.2f));
///   Mesh lamp = b.finish();
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/mesh/mesh.h"

namespace eng::mesh {

/// Triangles in a local space, before they are placed: the raw output of a primitive generator.
struct Piece {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

/// How a primitive is tessellated.
struct Detail {
    /// Segments around a round primitive's axis.
    int sides = 16;
    /// Rings from pole to pole of a sphere (or per cap of a capsule, doubled).
    int rings = 10;
    /// One normal per triangle instead of smooth normals.
    bool faceted = false;
};

class MeshBuilder {
  public:
    explicit MeshBuilder(std::string name);

    /// Makes `name` the current part, creating it with `colour` the first time; later calls with
    /// the same name continue it (its colour stays the first one).
    MeshBuilder& part(const std::string& name, glm::vec4 colour, bool takes_renderer_colour = false);

    /// The frame primitives are placed in (local → mesh), identity at first.
    void set_frame(const glm::mat4& frame) { frame_ = frame; }
    const glm::mat4& frame() const { return frame_; }

    /// A box of `size` centred at `centre`, hard edges.
    void box(glm::vec3 centre, glm::vec3 size, glm::quat rotation = glm::quat(1, 0, 0, 0));
    /// A box of `size` whose edges are rounded with `radius` (clamped to half the smallest side).
    void rounded_box(glm::vec3 centre, glm::vec3 size, float radius,
                     glm::quat rotation = glm::quat(1, 0, 0, 0), int steps = 3);
    /// An ellipsoid with half-axes `radii`.
    void sphere(glm::vec3 centre, glm::vec3 radii, glm::quat rotation = glm::quat(1, 0, 0, 0),
                Detail detail = {});
    /// A faceted ball (an icosahedron subdivided `subdivisions` times) with half-axes `radii`.
    void ball(glm::vec3 centre, glm::vec3 radii, int subdivisions = 1,
              glm::quat rotation = glm::quat(1, 0, 0, 0));
    /// A round solid from `a` (radius `radius_a`) to `b` (radius `radius_b`): a cylinder, a
    /// frustum, or a cone when one radius is 0. Flat caps where the radius is above 0.
    void cylinder(glm::vec3 a, glm::vec3 b, float radius_a, float radius_b, Detail detail = {});
    void cylinder(glm::vec3 a, glm::vec3 b, float radius, Detail detail = {}) {
        cylinder(a, b, radius, radius, detail);
    }
    /// A capsule whose axis runs from `a` to `b` (the centres of its two hemispheres).
    void capsule(glm::vec3 a, glm::vec3 b, float radius, Detail detail = {});
    /// Any ready piece placed by `transform` (then by the frame), optionally faceted.
    void add(const Piece& piece, const glm::mat4& transform, bool faceted = false);

    /// Declares a blend shape (its offsets start at zero); returns its index.
    int blend_shape(const std::string& name);
    /// The number of vertices so far: pass it to `offset_since` to reach what came after.
    std::size_t vertex_count() const { return vertices_.size(); }
    /// Sets blend shape `shape`'s offset of every vertex made since `first_vertex` to
    /// `offset(vertex)` (positions in mesh space).
    void offset_since(int shape, std::size_t first_vertex,
                      const std::function<glm::vec3(const Vertex&)>& offset);

    /// The mesh: parts in the order they were first named, bounds computed, a fresh id.
    Mesh finish();

  private:
    struct PartInProgress {
        Part part;
        std::vector<std::uint32_t> indices;
    };
    std::string name_;
    glm::mat4 frame_{1.0f};
    std::vector<Vertex> vertices_;
    std::vector<PartInProgress> parts_;
    std::vector<BlendShape> blend_shapes_;
    std::size_t current_ = 0;
};

// Unit pieces, centred on the origin (what the primitive meshes are made of).
/// Box 1 × 1 × 1, one flat face per side.
Piece box_piece();
/// Plane 1 × 1 in XZ at y = 0, facing +Y.
Piece plane_piece();
/// Sphere of diameter 1.
Piece sphere_piece(int sides, int rings);
/// Cylinder of height 2 along Y with a bottom radius `bottom` and a top radius `top`; flat caps
/// where the radius is above 0.
Piece frustum_piece(int sides, float bottom, float top);
/// Capsule of diameter 1 whose hemisphere centres sit at y = ±`half_length`.
Piece capsule_piece(int sides, int cap_rings, float half_length);
/// Icosahedron of diameter 1 subdivided `subdivisions` times, projected on the sphere.
Piece icosphere_piece(int subdivisions);
/// Box of `size` with edges rounded by `radius`, `steps` segments per rounded edge.
Piece rounded_box_piece(glm::vec3 size, float radius, int steps);

}  // namespace eng::mesh
