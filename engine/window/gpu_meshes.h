#pragma once
// Private: the meshes the renderer has uploaded, by `mesh::Mesh::id`. A mesh is uploaded the
// first time it is drawn and kept until the renderer goes (meshes never change once built).
#include <cstdint>
#include <unordered_map>

namespace eng::mesh {
struct Mesh;
}

namespace eng::window {

/// One uploaded mesh: positions and normals (attributes 0, 1) and, for a mesh with blend shapes,
/// the offsets of its blend shapes 0 and 1 (attributes 2, 3).
struct GpuMesh {
    unsigned int vertex_array = 0;
    unsigned int vertex_buffer = 0;
    unsigned int blend_buffer = 0;
    unsigned int index_buffer = 0;
};

class GpuMeshes {
  public:
    GpuMeshes() = default;
    ~GpuMeshes();
    GpuMeshes(const GpuMeshes&) = delete;
    GpuMeshes& operator=(const GpuMeshes&) = delete;

    /// The uploaded form of `mesh`, uploading it first if needed.
    const GpuMesh& get(const mesh::Mesh& mesh);
    std::size_t size() const { return meshes_.size(); }

  private:
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
};

}  // namespace eng::window
