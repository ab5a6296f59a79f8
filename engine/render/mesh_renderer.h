#pragma once
/// Draws a mesh by name: a built-in mesh ("quadruped_woolly", "figure_hat", "crate", ... see
/// engine/mesh/README.md) or a model file (.gltf / .glb) under the content folder. The colour
/// multiplies the mesh's colour-taking parts (near white in the built-ins, so the colour is what
/// shows); `part_colours` sets any part's colour by name. Blend-shape weights 0 and 1 drive the
/// mesh's own blend shapes (weight 100 = fully blended); a mesh without a blend shape 0 keeps the
/// height rule of every renderer. Tint darkens every part.
///
/// A model file that cannot be used is reported once, as one error line naming the file and the
/// problem, and the renderer draws a placeholder box of its size and colour instead.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace eng::mesh {
struct Part;
}

namespace eng::render {

/// What a mesh renderer draws, as authored: a built-in name or a model path. A relative model
/// path in a data file is read from the content folder (the nearest folder above the data file
/// that holds project.json); `file` holds the path that is opened.
struct MeshName {
    std::string name;
    /// The model file to open; empty for a built-in mesh.
    std::string file;
};

/// One part's colour, set by part name.
struct PartColour {
    std::string part;
    glm::vec4 colour{1.0f};
};

class MeshRenderer : public Renderer {
  public:
    MeshRenderer() { colour = glm::vec4(1.0f); }

    /// The mesh ("mesh" in data files; required there).
    MeshName mesh;
    /// Colours of parts by name ("partColours"); a name the mesh lacks is ignored.
    std::vector<PartColour> part_colours;

    /// Draws `name` from now on: a built-in name, or a model path (opened as given).
    void set_mesh(const std::string& name);
    /// Sets (or adds) the colour of one part.
    void set_part_colour(const std::string& part, glm::vec4 rgba);
    /// True when the mesh cannot be drawn and the placeholder box stands in for it.
    bool is_placeholder() const;

    const mesh::Mesh* drawn_mesh() const override;
    void append_part_colours(std::vector<glm::vec4>& out) const override;
    glm::vec2 drawn_blend_weights() const override;

    /// The drawn colour of part `index` of the drawn mesh (tint applied).
    glm::vec4 part_colour(std::size_t index) const;

    /// Resolves the mesh, so that a bad model file is reported when the scene loads.
    void on_create() override { drawn_mesh(); }

    Bounds local_bounds() const override;

  protected:
    bool stretches_height() const override;

  private:
    /// A part's colour before the tint.
    glm::vec4 colour_of(const mesh::Part& part) const;
    /// The mesh for the current name, looked up again when the name or the model cache changes.
    const mesh::Mesh* resolve() const;

    mutable const mesh::Mesh* resolved_ = nullptr;
    mutable bool placeholder_ = false;
    mutable std::string resolved_for_;
    mutable std::uint64_t resolved_epoch_ = 0;
};

}  // namespace eng::render
