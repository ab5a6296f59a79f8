#pragma once
/// Draws its object as a flat-coloured primitive shape. Holds the state the game sets on a
/// renderer (material float properties, blend-shape weights) and turns the few that have a visible
/// meaning into the colour and size it is drawn with:
///   - float property "tint" (0..1) darkens: drawn rgb = colour.rgb × (1 − tint);
///   - blend-shape weight 0 (0..100) stretches Y: drawn height = size.y × (1 + weight / 100).
/// Every other property and weight is kept as state only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/render/material.h"

namespace eng::render {

/// The primitive a ShapeRenderer draws. Unit sizes, centred on the object's origin: box 1×1×1;
/// sphere diameter 1; cylinder and capsule diameter 1, height 2 along Y; plane 1×1 in XZ facing +Y.
enum class ShapeKind : std::uint8_t { box, sphere, cylinder, capsule, plane };

/// Half the size of the unit shape's bounding box.
glm::vec3 unit_half_extents(ShapeKind shape);

class ShapeRenderer : public Component {
public:
    /// The float property that darkens the drawn colour.
    static constexpr std::string_view tint_property = "tint";
    /// The blend shape whose weight stretches the drawn height.
    static constexpr int height_blend_shape = 0;
    /// Blend-shape indices at or above this are refused.
    static constexpr int max_blend_shapes = 64;

    /// The primitive.
    ShapeKind shape = ShapeKind::box;
    /// Scale of the unit shape along the object's local axes (on top of the transform's scale).
    glm::vec3 size{1.0f};
    /// Base colour, linear RGBA.
    glm::vec4 colour{0.8f, 0.8f, 0.8f, 1.0f};
    /// Shared material (optional): float properties the renderer does not override come from it.
    Ref<Material> material;
    /// Player-facing text shown above the shape as a world label (none when empty). It goes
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
    /// Colour after the tint rule.
    glm::vec4 display_colour() const;
    /// Size after the blend-shape rule.
    glm::vec3 display_size() const;
    /// Unit shape → world: the transform's matrix times the display size.
    glm::mat4 model_matrix() const;
    /// The world axis-aligned box around the drawn shape.
    Bounds world_bounds() const;
    /// Where the label is anchored in the world.
    glm::vec3 label_position() const;

private:
    std::vector<FloatProperty> floats_;
    std::vector<float> blend_weights_;
};

}  // namespace eng::render
