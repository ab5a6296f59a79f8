#pragma once
/// A triangle mesh as the renderer draws it: vertices with unit normals, triangles, named parts
/// (index ranges with a colour of their own) and blend shapes (per-vertex offsets scaled by a
/// weight). Meshes are immutable once built; the library hands them out by name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/bounds.h"

namespace eng::mesh {

/// One vertex: position and unit outward normal.
struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

/// A run of triangles drawn in one colour: indices [first_index, first_index + index_count).
struct Part {
    std::string name;
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
    /// The part's own colour (linear RGBA).
    glm::vec4 colour{1.0f};
    /// Whether a renderer's colour multiplies this part's colour (the parts that say what the
    /// object is: a body, a coat, a shirt). Built-in meshes give such parts a white colour, so
    /// the renderer's colour is what is drawn.
    bool takes_renderer_colour = false;
};

/// A shape the mesh can blend towards: at weight 1 every vertex i moves by `offsets[i]`.
struct BlendShape {
    std::string name;
    /// One offset per vertex.
    std::vector<glm::vec3> offsets;
};

/// A mesh. Invariants (checked by `check`): every index names a vertex; the parts cover the
/// indices in order without gaps or overlaps; every blend shape has one offset per vertex;
/// for each triangle (a, b, c), cross(b − a, c − a) points the way of its vertices' normals.
struct Mesh {
    /// A number no other mesh of this process has (the renderer's upload cache keys on it).
    std::uint64_t id = 0;
    /// The built-in name or the model file it came from.
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Part> parts;
    std::vector<BlendShape> blend_shapes;
    /// The box around every vertex, at blend weights 0 and at each blend shape's weight 1.
    Bounds bounds;

    std::size_t triangle_count() const { return indices.size() / 3; }
    /// The index of a part by name, or -1.
    int part_index(std::string_view part) const;
    /// The index of a blend shape by name, or -1.
    int blend_shape_index(std::string_view shape) const;
};

/// Gives the mesh a fresh id and computes its bounds: call once when a mesh is complete.
void finish(Mesh& mesh);

/// The first broken invariant, described, or an empty string.
std::string check(const Mesh& mesh);

}  // namespace eng::mesh
