/*
 * Turns the state held by a renderer into what gets drawn. Float properties fall back from the
 * renderer to its material, and the tint among them becomes a factor on colours. Weight 0 can
 * stretch the size, the size goes into the model matrix, the matrix shapes the world box, and the
 * box places the label, so a change to one step moves the later ones. These results are worked out
 * anew on each call.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/data/fields.h"
#include "engine/platform/log.h"

namespace eng::render {

void Renderer::set_float(std::string_view name, float value) {
    set_property(floats_, name, value);
}

float Renderer::get_float(std::string_view name) const {
    // The test is whether an entry exists, not what it holds, so an own value of 0 still hides the
    // material's.
    if (auto v = find_property(floats_, name)) return *v;
    if (const Material* m = material.get()) return m->get_float(name);
    return 0.0f;
}

bool Renderer::has_float(std::string_view name) const {
    if (find_property(floats_, name)) return true;
    const Material* m = material.get();
    return m && m->has_float(name);
}

void Renderer::set_blend_shape_weight(int index, float weight) {
    if (index < 0 || index >= max_blend_shapes) {
        log::error("[" + std::string(type_info() ? type_info()->short_name : "Renderer") + "] " + describe() +
                   ": blend shape index " + std::to_string(index) + " is outside 0.." +
                   std::to_string(max_blend_shapes - 1));
        return;
    }
    if (static_cast<std::size_t>(index) >= blend_shape_weights.size())
        blend_shape_weights.resize(index + 1, 0.0f);
    // NaN would pass through the clamp, so non-finite weights become 0; infinity too gives 0, not
    // 100.
    blend_shape_weights[index] = std::isfinite(weight) ? std::clamp(weight, 0.0f, 100.0f) : 0.0f;
}

float Renderer::blend_shape_weight(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= blend_shape_weights.size()) return 0.0f;
    // Checked again on reading because the list is public and can be filled without the setter.
    const float w = blend_shape_weights[std::size_t(index)];
    return std::isfinite(w) ? std::clamp(w, 0.0f, 100.0f) : 0.0f;
}

float Renderer::tint_keep() const {
    const float tint = get_float(tint_property);
    return 1.0f - (std::isfinite(tint) ? std::clamp(tint, 0.0f, 1.0f) : 0.0f);
}

glm::vec3 Renderer::display_size() const {
    glm::vec3 s = size;
    // With size.y 2 and weight 50 the height is 2 × 1.5 = 3.
    if (stretches_height()) s.y *= 1.0f + blend_shape_weight(height_blend_shape) / 100.0f;
    return s;
}

glm::mat4 Renderer::model_matrix() const {
    return glm::scale(transform().local_to_world(), display_size());
}

Bounds Renderer::world_bounds() const {
    const glm::mat4 m = model_matrix();
    if (!drawn_mesh()) return Bounds{glm::vec3(m[3]), glm::vec3(0.0f)};
    const Bounds local = local_bounds();
    Bounds b;
    b.center = glm::vec3(m * glm::vec4(local.center, 1.0f));
    // Absolute values add up each local axis's reach along a world axis. Half extents (1, 2, 3)
    // turned 90° about Y give (3, 2, 1).
    for (int row = 0; row < 3; ++row)
        b.extents[row] = std::fabs(m[0][row]) * local.extents.x + std::fabs(m[1][row]) * local.extents.y +
                         std::fabs(m[2][row]) * local.extents.z;
    return b;
}

glm::vec3 Renderer::label_position() const {
    const Bounds b = world_bounds();
    return b.center + glm::vec3(0.0f, b.extents.y, 0.0f) + label_offset;
}

}  // namespace eng::render

WK_COMPONENT(eng::render::Renderer, "Engine.Render.Renderer") {
    f.field("size", &eng::render::Renderer::size);
    f.field("colour", &eng::render::Renderer::colour);
    f.field("material", &eng::render::Renderer::material);
    f.field("label", &eng::render::Renderer::label);
    f.field("labelOffset", &eng::render::Renderer::label_offset);
    f.field("labelColour", &eng::render::Renderer::label_colour);
    f.field("labelSize", &eng::render::Renderer::label_size);
    f.field("labelBackground", &eng::render::Renderer::label_background);
    f.field("labelMinSize", &eng::render::Renderer::label_min_size);
    f.field("labelMaxSize", &eng::render::Renderer::label_max_size);
    f.field("labelPriority", &eng::render::Renderer::label_priority);
    f.field("labelBold", &eng::render::Renderer::label_bold);
    f.field("blendShapeWeights", &eng::render::Renderer::blend_shape_weights);
}
