/*
 * Works out the colour, size, matrix and bounds of a primitive from the state set on it.
 * Properties are looked up on the renderer first and then on its material, and the tint found that
 * way scales the colour. Blend weight 0 stretches the height, which passes through the model
 * matrix into the world box and from there to the label's position.
 */
#include "engine/render/shape_renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/data/fields.h"
#include "engine/platform/log.h"

namespace eng::render {

glm::vec3 unit_half_extents(ShapeKind shape) {
    switch (shape) {
        case ShapeKind::box:
        case ShapeKind::sphere: return glm::vec3(0.5f);
        case ShapeKind::cylinder:
        case ShapeKind::capsule: return {0.5f, 1.0f, 0.5f};
        // A plane has no thickness, so its world box is flat unless the object is tilted.
        case ShapeKind::plane: return {0.5f, 0.0f, 0.5f};
    }
    // Reached only by a value outside the enumerators, which is treated as a box.
    return glm::vec3(0.5f);
}

void ShapeRenderer::set_float(std::string_view name, float value) { set_property(floats_, name, value); }

float ShapeRenderer::get_float(std::string_view name) const {
    if (auto v = find_property(floats_, name)) return *v;
    if (const Material* m = material.get()) return m->get_float(name);
    return 0.0f;
}

bool ShapeRenderer::has_float(std::string_view name) const {
    if (find_property(floats_, name)) return true;
    const Material* m = material.get();
    return m && m->has_float(name);
}

void ShapeRenderer::set_blend_shape_weight(int index, float weight) {
    if (index < 0 || index >= max_blend_shapes) {
        log::error("[ShapeRenderer] " + describe() + ": blend shape index " + std::to_string(index) +
                   " is outside 0.." + std::to_string(max_blend_shapes - 1));
        return;
    }
    // Setting index 3 on an empty list makes four entries, the first three 0.
    if (static_cast<std::size_t>(index) >= blend_weights_.size()) blend_weights_.resize(index + 1, 0.0f);
    blend_weights_[index] = std::isfinite(weight) ? std::clamp(weight, 0.0f, 100.0f) : 0.0f;
}

float ShapeRenderer::blend_shape_weight(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= blend_weights_.size()) return 0.0f;
    // No clamp is needed here: the list is private and the setter stores only finite values in [0,
    // 100].
    return blend_weights_[index];
}

glm::vec4 ShapeRenderer::display_colour() const {
    const float tint = get_float(tint_property);
    // A tint of 0.25 keeps 0.75 of the rgb; a non-finite tint counts as 0. Alpha is left alone
    // below.
    const float keep = 1.0f - (std::isfinite(tint) ? std::clamp(tint, 0.0f, 1.0f) : 0.0f);
    return {glm::vec3(colour) * keep, colour.w};
}

glm::vec3 ShapeRenderer::display_size() const {
    glm::vec3 s = size;
    s.y *= 1.0f + blend_shape_weight(height_blend_shape) / 100.0f;
    return s;
}

glm::mat4 ShapeRenderer::model_matrix() const {
    return glm::scale(transform().local_to_world(), display_size());
}

Bounds ShapeRenderer::world_bounds() const {
    const glm::mat4 m = model_matrix();
    const glm::vec3 half = unit_half_extents(shape);
    Bounds b;
    // The unit shapes are centred on the origin, so the matrix's translation is the box's centre.
    b.center = glm::vec3(m[3]);
    // A cylinder of size 1 has half extents (0.5, 1, 0.5); laid along X by a 90° turn about Z, it
    // gives (1, 0.5, 0.5).
    for (int row = 0; row < 3; ++row)
        b.extents[row] = std::fabs(m[0][row]) * half.x + std::fabs(m[1][row]) * half.y + std::fabs(m[2][row]) * half.z;
    return b;
}

glm::vec3 ShapeRenderer::label_position() const {
    const Bounds b = world_bounds();
    return b.center + glm::vec3(0.0f, b.extents.y, 0.0f) + label_offset;
}

}  // namespace eng::render

// The names stand in the order of the ShapeKind enumerators.
WK_ENUM_NAMES(eng::render::ShapeKind, "box", "sphere", "cylinder", "capsule", "plane");
WK_COMPONENT(eng::render::ShapeRenderer, "Engine.Render.ShapeRenderer") {
    f.field("shape", &eng::render::ShapeRenderer::shape);
    f.field("size", &eng::render::ShapeRenderer::size);
    f.field("colour", &eng::render::ShapeRenderer::colour);
    f.field("material", &eng::render::ShapeRenderer::material);
    f.field("label", &eng::render::ShapeRenderer::label);
    f.field("labelOffset", &eng::render::ShapeRenderer::label_offset);
    f.field("labelColour", &eng::render::ShapeRenderer::label_colour);
    f.field("labelSize", &eng::render::ShapeRenderer::label_size);
    f.field("labelBackground", &eng::render::ShapeRenderer::label_background);
    f.field("labelMinSize", &eng::render::ShapeRenderer::label_min_size);
    f.field("labelMaxSize", &eng::render::ShapeRenderer::label_max_size);
    f.field("labelPriority", &eng::render::ShapeRenderer::label_priority);
    f.field("labelBold", &eng::render::ShapeRenderer::label_bold);
}
