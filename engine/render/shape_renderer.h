#pragma once
/// Draws its object as a flat-coloured primitive shape (see `Renderer` for the state the game
/// sets and its visible rules: "tint" darkens, blend-shape weight 0 stretches the height).
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/renderer.h"

namespace eng::render {

/// The primitive a ShapeRenderer draws. Unit sizes, centred on the object's origin: box 1×1×1;
/// sphere diameter 1; cylinder and capsule diameter 1, height 2 along Y; plane 1×1 in XZ facing +Y.
enum class ShapeKind : std::uint8_t { box, sphere, cylinder, capsule, plane };

/// Half the size of the unit shape's bounding box.
glm::vec3 unit_half_extents(ShapeKind shape);

/// The built-in mesh name of a shape ("box", "sphere", ...).
const char* shape_mesh_name(ShapeKind shape);

class ShapeRenderer : public Renderer {
  public:
    /// The primitive.
    ShapeKind shape = ShapeKind::box;

    const mesh::Mesh* drawn_mesh() const override;
    void append_part_colours(std::vector<glm::vec4>& out) const override { out.push_back(display_colour()); }

    Bounds local_bounds() const override { return {glm::vec3(0.0f), unit_half_extents(shape)}; }
};

}  // namespace eng::render
