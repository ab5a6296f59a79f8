/*
 * Finds a mesh's parts and blend shapes by name, completes a mesh once its data is in place, and
 * tests the rules the data must keep. load_gltf calls check first and finish second. The lookups
 * are linear searches that return the first exact match.
 */
#include "engine/mesh/mesh.h"

#include <atomic>

namespace eng::mesh {

int Mesh::part_index(std::string_view part) const {
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == part) return static_cast<int>(i);
    return -1;
}

int Mesh::blend_shape_index(std::string_view shape) const {
    for (std::size_t i = 0; i < blend_shapes.size(); ++i)
        if (blend_shapes[i].name == shape) return static_cast<int>(i);
    return -1;
}

void finish(Mesh& mesh) {
    // Counting starts at 1, so the default id 0 marks a mesh that was not finished. The counter is
    // atomic, so meshes finished on different threads still get different ids.
    static std::atomic<std::uint64_t> next_id{1};
    mesh.id = next_id++;
    if (mesh.vertices.empty()) {
        mesh.bounds = {};
        return;
    }
    glm::vec3 lo(mesh.vertices.front().position);
    glm::vec3 hi = lo;
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const glm::vec3 p = mesh.vertices[i].position;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        // Each shape is tried alone at weight 1; offsets of several shapes are not added together,
        // so a combined blend can reach outside the box.
        for (const BlendShape& shape : mesh.blend_shapes) {
            if (i >= shape.offsets.size()) continue;
            lo = glm::min(lo, p + shape.offsets[i]);
            hi = glm::max(hi, p + shape.offsets[i]);
        }
    }
    mesh.bounds = Bounds::from_min_max(lo, hi);
}

std::string check(const Mesh& mesh) {
    if (mesh.indices.size() % 3 != 0) return "the index count is not a multiple of 3";
    for (std::size_t i = 0; i < mesh.indices.size(); ++i)
        if (mesh.indices[i] >= mesh.vertices.size())
            return "index " + std::to_string(i) + " names vertex " + std::to_string(mesh.indices[i]) +
                   " of " + std::to_string(mesh.vertices.size());
    // The index where the next part must start. After parts of 6 and 3 indices it is 9, which must
    // equal the index count at the end.
    std::uint32_t next = 0;
    for (const Part& part : mesh.parts) {
        if (part.first_index != next)
            return "part '" + part.name + "' does not start where the one before ends";
        if (part.index_count % 3 != 0) return "part '" + part.name + "' holds a partial triangle";
        next += part.index_count;
    }
    if (next != mesh.indices.size()) return "the parts do not cover every triangle";
    for (const BlendShape& shape : mesh.blend_shapes)
        if (shape.offsets.size() != mesh.vertices.size())
            return "blend shape '" + shape.name + "' has " + std::to_string(shape.offsets.size()) +
                   " offsets for " + std::to_string(mesh.vertices.size()) + " vertices";
    // Relies on the earlier tests: the count is a multiple of 3 and each index names a vertex.
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vertex& a = mesh.vertices[mesh.indices[i]];
        const Vertex& b = mesh.vertices[mesh.indices[i + 1]];
        const Vertex& c = mesh.vertices[mesh.indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // Only a negative result fails, so a triangle without area, which gives 0, passes.
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f)
            return "triangle " + std::to_string(i / 3) + " is wound against its normals";
    }
    return {};
}

}  // namespace eng::mesh
