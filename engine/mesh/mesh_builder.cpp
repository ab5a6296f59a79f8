/*
 * Turns calls for primitives into one indexed mesh. The primitive methods generate a Piece, build
 * its matrix with placement and pass both to add, which applies the current frame, appends
 * vertices to a list shared by all parts and appends indices to the current part's own list.
 * Calling part switches where later primitives go, and offset_since fills a blend shape for the
 * vertices made from a given count onwards. Finally finish joins the index lists part by part and
 * empties the builder's lists.
 */
#include "engine/mesh/mesh_builder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace eng::mesh {
namespace {

// Applied right to left: scale along the piece's own axes, then rotation, then translation.
// Scaling after rotation would shear a turned piece.
glm::mat4 placement(glm::vec3 centre, glm::quat rotation, glm::vec3 scale) {
    return glm::translate(glm::mat4(1.0f), centre) * glm::mat4_cast(glm::normalize(rotation)) *
           glm::scale(glm::mat4(1.0f), scale);
}

/// The rotation taking +Y to the direction of `axis` (any unit vector).
glm::quat y_towards(glm::vec3 axis) {
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    const float d = glm::dot(up, axis);
    // Close to ±Y the cross product that gives the rotation axis nearly vanishes, so both ends are
    // handled apart. The limit 0.9999 is about 0.8°, and directions closer than that snap to the Y
    // axis.
    if (d > 0.9999f) return glm::quat(1, 0, 0, 0);
    // A half turn about X takes +Y to −Y; any axis perpendicular to Y would do.
    if (d < -0.9999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(1, 0, 0));
    return glm::rotation(up, axis);
}

}  // namespace

MeshBuilder::MeshBuilder(std::string name) : name_(std::move(name)) {
    // Gives primitives added before any call to part somewhere to go. If nothing lands here,
    // finish leaves the part out.
    part("body", glm::vec4(1.0f), true);
}

MeshBuilder& MeshBuilder::part(const std::string& name, glm::vec4 colour, bool takes_renderer_colour) {
    for (std::size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i].part.name == name) {
            current_ = i;
            return *this;
        }
    PartInProgress p;
    p.part.name = name;
    p.part.colour = colour;
    p.part.takes_renderer_colour = takes_renderer_colour;
    parts_.push_back(std::move(p));
    current_ = parts_.size() - 1;
    return *this;
}

void MeshBuilder::add(const Piece& piece, const glm::mat4& transform, bool faceted) {
    const glm::mat4 m = frame_ * transform;
    const glm::mat3 linear(m);
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scale. A nearly
    // singular matrix has no usable inverse, so its linear part is used as it is.
    const glm::mat3 normals =
        std::fabs(glm::determinant(linear)) > 1e-12f ? glm::transpose(glm::inverse(linear)) : linear;
    const auto place = [&](const Vertex& v) {
        const glm::vec3 n = normals * v.normal;
        const float length = glm::length(n);
        return Vertex{glm::vec3(m * glm::vec4(v.position, 1.0f)), length > 1e-12f ? n / length : v.normal};
    };
    std::vector<std::uint32_t>& indices = parts_[current_].indices;
    // Piece indices count from 0, so this must be read before the piece's vertices are appended.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    if (!faceted)
        for (const Vertex& v : piece.vertices)
            vertices_.push_back(place(v));
    for (std::size_t i = 0; i + 2 < piece.indices.size(); i += 3) {
        const Vertex a = place(piece.vertices[piece.indices[i]]);
        const Vertex b = place(piece.vertices[piece.indices[i + 1]]);
        const Vertex c = place(piece.vertices[piece.indices[i + 2]]);
        glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        const float area = glm::length(face);
        // The cross product's length is twice the triangle's area. Triangles flattened by the
        // transform are dropped here, before the division by area below.
        if (area < 1e-9f) continue;
        // A mirroring frame turns the winding over; the normals still say which side is out.
        const bool flip = glm::dot(face, a.normal + b.normal + c.normal) < 0.0f;
        if (faceted) {
            face = (flip ? -face : face) / area;
            const auto first = static_cast<std::uint32_t>(vertices_.size());
            vertices_.push_back({a.position, face});
            // Swapping b and c reverses the winding to match the negated face normal.
            vertices_.push_back({flip ? c.position : b.position, face});
            vertices_.push_back({flip ? b.position : c.position, face});
            indices.insert(indices.end(), {first, first + 1, first + 2});
        } else {
            const std::uint32_t ia = base + piece.indices[i];
            const std::uint32_t ib = base + piece.indices[i + 1];
            const std::uint32_t ic = base + piece.indices[i + 2];
            indices.insert(indices.end(), {ia, flip ? ic : ib, flip ? ib : ic});
        }
    }
}

void MeshBuilder::box(glm::vec3 centre, glm::vec3 size, glm::quat rotation) {
    // The unit box is the same for every call, so it is built once and sized by the matrix.
    static const Piece piece = box_piece();
    add(piece, placement(centre, rotation, size));
}

void MeshBuilder::rounded_box(glm::vec3 centre, glm::vec3 size, float radius, glm::quat rotation, int steps) {
    // The size goes into the piece and the matrix scale stays 1, because an uneven scale would
    // stretch the round edges into ellipses.
    add(rounded_box_piece(size, radius, steps), placement(centre, rotation, glm::vec3(1.0f)));
}

void MeshBuilder::sphere(glm::vec3 centre, glm::vec3 radii, glm::quat rotation, Detail detail) {
    add(sphere_piece(detail.sides, detail.rings), placement(centre, rotation, radii * 2.0f), detail.faceted);
}

void MeshBuilder::ball(glm::vec3 centre, glm::vec3 radii, int subdivisions, glm::quat rotation) {
    // Each subdivision quadruples the 20 faces, so the upper limit of 4 means 5120 triangles.
    add(icosphere_piece(std::clamp(subdivisions, 0, 4)), placement(centre, rotation, radii * 2.0f), true);
}

void MeshBuilder::cylinder(glm::vec3 a, glm::vec3 b, float radius_a, float radius_b, Detail detail) {
    const glm::vec3 axis = b - a;
    const float length = glm::length(axis);
    if (length < 1e-6f) return;
    // The piece runs from y = −1 (radius_a) to y = 1 (radius_b); its radii are given unscaled.
    const Piece piece = frustum_piece(detail.sides, radius_a, radius_b);
    // The piece is 2 high, hence half the length: for a length of 3 the scale 1.5 spans −1.5 to
    // 1.5 around the midpoint.
    add(piece, placement((a + b) * 0.5f, y_towards(axis / length), {1.0f, length * 0.5f, 1.0f}),
        detail.faceted);
}

void MeshBuilder::capsule(glm::vec3 a, glm::vec3 b, float radius, Detail detail) {
    if (radius <= 0.0f) return;
    const glm::vec3 axis = b - a;
    const float length = glm::length(axis);
    // Coinciding ends have no direction to turn to; the capsule then becomes a sphere.
    const glm::quat turn = length < 1e-6f ? glm::quat(1, 0, 0, 0) : y_towards(axis / length);
    // The unit capsule has diameter 1: its hemisphere centres sit half the axis apart in units
    // of the diameter.
    const Piece piece =
        capsule_piece(detail.sides, std::max(1, detail.rings / 2), length * 0.5f / (2.0f * radius));
    // With radius 0.25 and length 2, the piece's half length is 1 / 0.5 = 2, and the scale 0.5
    // brings the hemisphere centres to ±1. The scale is uniform, so the caps stay round.
    add(piece, placement((a + b) * 0.5f, turn, glm::vec3(2.0f * radius)), detail.faceted);
}

int MeshBuilder::blend_shape(const std::string& name) {
    blend_shapes_.push_back({name, {}});
    return static_cast<int>(blend_shapes_.size() - 1);
}

void MeshBuilder::offset_since(int shape, std::size_t first_vertex,
                               const std::function<glm::vec3(const Vertex&)>& offset) {
    std::vector<glm::vec3>& offsets = blend_shapes_.at(static_cast<std::size_t>(shape)).offsets;
    // Growing keeps offsets set earlier and gives zero to new entries before first_vertex.
    offsets.resize(vertices_.size(), glm::vec3(0.0f));
    // Runs to the end of the list, so call it before adding vertices that the shape should not
    // move.
    for (std::size_t i = first_vertex; i < vertices_.size(); ++i)
        offsets[i] = offset(vertices_[i]);
}

Mesh MeshBuilder::finish() {
    Mesh mesh;
    mesh.name = name_;
    mesh.vertices = std::move(vertices_);
    for (PartInProgress& p : parts_) {
        if (p.indices.empty()) continue;
        // Only the start of the range is recorded; the index values need no shift, since the parts
        // share one vertex list.
        p.part.first_index = static_cast<std::uint32_t>(mesh.indices.size());
        p.part.index_count = static_cast<std::uint32_t>(p.indices.size());
        mesh.indices.insert(mesh.indices.end(), p.indices.begin(), p.indices.end());
        mesh.parts.push_back(std::move(p.part));
    }
    for (BlendShape& shape : blend_shapes_) {
        // Pads shapes that were never offset, or were offset before later vertices came, to one
        // entry per vertex.
        shape.offsets.resize(mesh.vertices.size(), glm::vec3(0.0f));
        mesh.blend_shapes.push_back(std::move(shape));
    }
    parts_.clear();
    blend_shapes_.clear();
    vertices_.clear();
    // The qualifier selects the namespace function, as a plain finish would name this method. The
    // local variable mesh does not interfere, because lookup before :: considers only namespaces
    // and types.
    mesh::finish(mesh);
    return mesh;
}

}  // namespace eng::mesh
