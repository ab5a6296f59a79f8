/*
 * Checks the geometry of the built-in shape meshes without opening a window. Closed shapes are
 * measured by their signed volume, which catches holes and inward winding as well as wrong sizes.
 * Every shape is then checked for extents, unit normals and triangles wound to agree with those
 * normals, and the plane, which encloses nothing, for its area and direction.
 */
#include "engine/window/shape.h"

#include "engine/mesh/mesh.h"

#include <numbers>

#include <gtest/gtest.h>

namespace {

using MeshData = eng::mesh::Mesh;
using eng::window::Shape;

/// Signed volume enclosed by a triangle mesh; positive when the triangles face outwards.
double enclosed_volume(const MeshData& mesh) {
    double volume = 0.0;
    // Stops short of an incomplete last triple, so an empty mesh gives zero.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::dvec3 a = mesh.vertices[mesh.indices[i]].position;
        const glm::dvec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::dvec3 c = mesh.vertices[mesh.indices[i + 2]].position;
        // Signed volume of the tetrahedron between the origin and the triangle. Over a closed mesh
        // the parts outside the shape cancel; over an open one the sum has no such meaning.
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return volume;
}

TEST(Mesh, ClosedShapesEncloseTheirVolumeFacingOutwards) {
    constexpr double pi = std::numbers::pi;
    // Exact volumes for radius 0.5: the cylinder is 2 high, about 1.571, and the capsule is a
    // middle of height 1 plus a full sphere, about 1.309. The plane is left out because it is not
    // closed.
    const struct {
        Shape shape;
        double volume;
    } cases[] = {
        {Shape::box, 1.0},
        {Shape::sphere, pi / 6.0},
        {Shape::cylinder, pi * 0.25 * 2.0},
        {Shape::capsule, pi * 0.25 * 1.0 + pi / 6.0},
    };
    for (const auto& c : cases) {
        const double volume = enclosed_volume(shape_mesh(c.shape));
        // Tessellation loses a little of the curved shapes' volume, never more than 3 %.
        EXPECT_LE(volume, c.volume * 1.0001) << shape_name(c.shape);
        EXPECT_GE(volume, c.volume * 0.97) << shape_name(c.shape);
    }
}

TEST(Mesh, EveryShapeFillsItsExtentsWithOutwardUnitNormals) {
    for (Shape shape : eng::window::all_shapes) {
        const MeshData mesh = shape_mesh(shape);
        ASSERT_FALSE(mesh.indices.empty()) << shape_name(shape);
        // Fatal, because the triangle loop below reads three indices at a time without checking
        // the end.
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        glm::vec3 reach{0.0f};
        for (const auto& vertex : mesh.vertices) {
            // Collects the largest distance from the origin on each axis, to be matched with the
            // half extents.
            reach = glm::max(reach, glm::abs(vertex.position));
            EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-5f) << shape_name(shape);
            // Every shape is convex around the origin (the plane's normal is +Y).
            EXPECT_GE(glm::dot(vertex.normal, vertex.position), 0.0f) << shape_name(shape);
        }
        const glm::vec3 extents = eng::window::shape_half_extents(shape);
        EXPECT_NEAR(reach.x, extents.x, 1e-5f) << shape_name(shape);
        EXPECT_NEAR(reach.y, extents.y, 1e-5f) << shape_name(shape);
        EXPECT_NEAR(reach.z, extents.z, 1e-5f) << shape_name(shape);
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const auto& a = mesh.vertices[mesh.indices[i]];
            const auto& b = mesh.vertices[mesh.indices[i + 1]];
            const auto& c = mesh.vertices[mesh.indices[i + 2]];
            const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            // The cross product points to the side from which the winding is counter-clockwise.
            // Asking for more than zero also rejects triangles without area.
            ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f)
                << shape_name(shape) << " triangle " << i / 3 << " is wound inwards";
        }
    }
}

TEST(Mesh, PlaneFacesUp) {
    const MeshData plane = shape_mesh(Shape::plane);
    double area = 0.0;
    for (std::size_t i = 0; i < plane.indices.size(); i += 3) {
        const glm::vec3 a = plane.vertices[plane.indices[i]].position;
        const glm::vec3 face = glm::cross(plane.vertices[plane.indices[i + 1]].position - a,
                                          plane.vertices[plane.indices[i + 2]].position - a);
        EXPECT_GT(face.y, 0.0f);
        // Half the cross product's length is the triangle's area. A sum of 1 means a single layer
        // of one square unit.
        area += 0.5 * glm::length(face);
    }
    EXPECT_NEAR(area, 1.0, 1e-6);
}

}  // namespace
