/*
 * Uploads a mesh to the GPU the first time it is asked for and hands back the same buffers from
 * then on, looked up by the mesh's id. The buffers stay until the cache is destroyed, which needs
 * the GL context current.
 */
#include "engine/window/gpu_meshes.h"

#include <vector>

#include <epoxy/gl.h>

#include "engine/mesh/mesh.h"

namespace eng::window {
namespace {

// Position and normal go to attributes 0 and 1, blend offsets to 2 and 3; shaders must use the
// same numbers.
GpuMesh upload(const mesh::Mesh& mesh) {
    GpuMesh gpu;
    glGenVertexArrays(1, &gpu.vertex_array);
    glGenBuffers(1, &gpu.vertex_buffer);
    glGenBuffers(1, &gpu.index_buffer);
    glBindVertexArray(gpu.vertex_array);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertex_buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(mesh::Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(mesh::Vertex),
                          reinterpret_cast<const void*>(offsetof(mesh::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(mesh::Vertex),
                          reinterpret_cast<const void*>(offsetof(mesh::Vertex, normal)));
    if (!mesh.blend_shapes.empty()) {
        // Offsets of blend shapes 0 and 1 side by side, zero where a mesh has only one.
        std::vector<glm::vec3> offsets(mesh.vertices.size() * 2, glm::vec3(0.0f));
        // Only the first two shapes are used, and each needs an offset for every vertex. Vertex 5
        // of shape 1 lands at 5 x 2 + 1 = 11.
        for (std::size_t s = 0; s < 2 && s < mesh.blend_shapes.size(); ++s)
            for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
                offsets[i * 2 + s] = mesh.blend_shapes[s].offsets[i];
        glGenBuffers(1, &gpu.blend_buffer);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.blend_buffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(offsets.size() * sizeof(glm::vec3)), offsets.data(),
                     GL_STATIC_DRAW);
        for (GLuint s = 0; s < 2; ++s) {
            glEnableVertexAttribArray(2 + s);
            // Both attributes step 24 bytes per vertex; shape 1 starts 12 bytes in.
            glVertexAttribPointer(2 + s, 3, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec3),
                                  reinterpret_cast<const void*>(s * sizeof(glm::vec3)));
        }
    }
    // Bound while the vertex array is still active, so the array records it as its index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.index_buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    return gpu;
}

}  // namespace

GpuMeshes::~GpuMeshes() {
    for (auto& [id, gpu] : meshes_) {
        glDeleteVertexArrays(1, &gpu.vertex_array);
        glDeleteBuffers(1, &gpu.vertex_buffer);
        // `glDeleteBuffers` ignores a zero name.
        glDeleteBuffers(1, &gpu.blend_buffer);
        glDeleteBuffers(1, &gpu.index_buffer);
    }
}

// Only the id is compared, so changed vertices under a known id are not uploaded again.
const GpuMesh& GpuMeshes::get(const mesh::Mesh& mesh) {
    auto it = meshes_.find(mesh.id);
    if (it == meshes_.end()) it = meshes_.emplace(mesh.id, upload(mesh)).first;
    return it->second;
}

}  // namespace eng::window
