#pragma once
/// What every renderer shares: a mesh drawn at a size and a colour, the state the game sets on it
/// (material float properties, blend-shape weights) and the two entries of that state with a
/// visible meaning:
///   - float property "tint" (0..1) darkens: drawn rgb = colour.rgb × (1 − tint);
///   - blend-shape weight 0 (0..100) stretches Y: drawn height = size.y × (1 + weight / 100),
///     unless the mesh has a blend shape 0 of its own, which the weight then drives.
/// Every other property and weight is kept as state only. `ShapeRenderer` draws a primitive,
/// `MeshRenderer` a built-in mesh or a model file.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/render/material.h"

namespace eng::mesh {
struct Mesh;
}

namespace eng::render {

class Renderer : public Component {
  public:
    /// The float property that darkens the drawn colour.
    static constexpr std::string_view tint_property = "tint";
    /// The blend shape whose weight stretches the drawn height of a mesh without blend shapes.
    static constexpr int height_blend_shape = 0;
    /// Blend-shape indices at or above this are refused.
    static constexpr int max_blend_shapes = 64;

    /// Scale of the mesh along the object's local axes (on top of the transform's scale).
    glm::vec3 size{1.0f};
    /// Base colour, linear RGBA (for a mesh: what its colour-taking parts are multiplied by).
    glm::vec4 colour{0.8f, 0.8f, 0.8f, 1.0f};
    /// Shared material (optional): float properties the renderer does not override come from it.
    Ref<Material> material;
    /// Player-facing text shown above the object as a world label (none when empty). It goes
    /// through the label pass like every world label (engine/ui/label_pass.h): sized by distance
    /// within [label_min_size, label_max_size], never drawn over another label.
    std::string label;
    /// Where the label sits, relative to the top centre of the world bounds.
    glm::vec3 label_offset{0.0f, 0.4f, 0.0f};
    glm::vec4 label_colour{1.0f};
    /// Drawn behind the label's text (alpha 0: none).
    glm::vec4 label_background{0.06f, 0.07f, 0.09f, 0.6f};
    /// Pixels per em at the label pass's reference distance and screen height, and the limits.
    float label_size = 22.0f;
    float label_min_size = 11.0f;
    float label_max_size = 28.0f;
    /// Where labels would overlap, the higher priority keeps its place.
    int label_priority = 0;
    bool label_bold = true;
    /// Blend-shape weights by index, as authored ("blendShapeWeights"); read through
    /// `blend_shape_weight`, which keeps them in [0, 100].
    std::vector<float> blend_shape_weights;

    // Material properties.
    /// Sets the renderer's own value of a property (overrides the shared material's).
    void set_float(std::string_view name, float value);
    /// The renderer's own value, else the shared material's, else 0.
    float get_float(std::string_view name) const;
    /// Whether the renderer or its material sets the property.
    bool has_float(std::string_view name) const;
    /// The shared material (what a change for every user goes to), or null.
    Material* shared_material() const { return material.get(); }

    // Blend shapes.
    /// Sets a weight, clamped to [0, 100]. An index outside [0, max_blend_shapes) logs an error and
    /// changes nothing.
    void set_blend_shape_weight(int index, float weight);
    /// A weight; 0 for one never set (or out of range).
    float blend_shape_weight(int index) const;

    // What is drawn.
    /// The mesh drawn, or null when nothing is.
    virtual const mesh::Mesh* drawn_mesh() const = 0;
    /// Appends the drawn colour of each part of `drawn_mesh()` (tint applied), in part order.
    virtual void append_part_colours(std::vector<glm::vec4>& out) const = 0;
    /// The weights (0..1) of the mesh's blend shapes 0 and 1, as drawn.
    virtual glm::vec2 drawn_blend_weights() const { return glm::vec2(0.0f); }
    /// Colour after the tint rule.
    glm::vec4 display_colour() const { return tinted(colour); }
    /// Size after the height rule.
    glm::vec3 display_size() const;
    /// Mesh space → world: the transform's matrix times the display size.
    glm::mat4 model_matrix() const;
    /// The world axis-aligned box around the drawn mesh (a zero box at the object's position
    /// when nothing is drawn).
    Bounds world_bounds() const;
    /// Where the label is anchored in the world.
    glm::vec3 label_position() const;
    /// The box around the drawn mesh in its own space (before size and transform).
    virtual Bounds local_bounds() const = 0;

  protected:
    /// Whether blend-shape weight 0 stretches the height (the mesh has no blend shape 0).
    virtual bool stretches_height() const { return true; }
    /// `rgba` darkened by the tint property.
    glm::vec4 tinted(glm::vec4 rgba) const {
        const float keep = tint_keep();
        return {glm::vec3(rgba) * keep, rgba.w};
    }
    /// What the tint property leaves of a colour: 1 − tint, tint clamped to [0, 1].
    float tint_keep() const;

  private:
    std::vector<FloatProperty> floats_;
};

}  // namespace eng::render
