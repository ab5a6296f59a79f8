#pragma once
// Geometric checks shared by the mesh tests.
#include <glm/glm.hpp>

#include "engine/mesh/mesh.h"

namespace wk_test {

/// Signed volume enclosed by a mesh's triangles; positive when they face outwards.
inline double enclosed_volume(const eng::mesh::Mesh& mesh, const std::vector<glm::vec3>* offsets = nullptr,
                              float weight = 0.0f) {
    const auto at = [&](std::uint32_t i) {
        glm::dvec3 p = mesh.vertices[i].position;
        if (offsets) p += glm::dvec3((*offsets)[i] * weight);
        return p;
    };
    double volume = 0.0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        volume +=
            glm::dot(at(mesh.indices[i]), glm::cross(at(mesh.indices[i + 1]), at(mesh.indices[i + 2]))) / 6.0;
    return volume;
}

}  // namespace wk_test
