#pragma once
/// Everything the window's renderer draws of a world in one frame, gathered headless: each active
/// renderer's mesh, model matrix, part colours and blend weights; the blob shadows; the lighting.
/// Opaque draws come first, then the shadows, then draws with a translucent part (in scene
/// order). The lists keep their storage between frames: a steady frame allocates nothing.
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/blob_shadow.h"
#include "engine/render/lighting.h"

namespace eng {
class World;
}
namespace eng::mesh {
struct Mesh;
}

namespace eng::render {

class Renderer;

/// One mesh to draw.
struct MeshDraw {
    const mesh::Mesh* mesh = nullptr;
    glm::mat4 model{1.0f};
    /// Where this draw's part colours start in `SceneDraws::colours` (one per part of the mesh).
    std::uint32_t first_colour = 0;
    /// Weights (0..1) of the mesh's blend shapes 0 and 1.
    glm::vec2 blend{0.0f};
};

class SceneDraws {
  public:
    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> translucent;
    std::vector<glm::vec4> colours;
    std::vector<ShadowDraw> shadows;
    Lighting lighting;

    /// Replaces the lists with what `world` shows now.
    void collect(const World& world);

    /// The part colours of one draw.
    std::span<const glm::vec4> colours_of(const MeshDraw& draw) const;

  private:
    std::vector<Renderer*> renderers_;
    std::vector<BlobShadow*> blob_shadows_;
};

}  // namespace eng::render
