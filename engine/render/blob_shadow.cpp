/*
 * Computes an oval shadow on the ground from an object's pose. `shadow` first picks a centre, two
 * XZ half-axes and the height of the object's underside, either from the authored size or from a
 * renderer's box. It then derives one fade factor from the height above the ground, which drives
 * both the opacity and the spread. Nothing is kept between calls, so the result follows the
 * current transform.
 */
#include "engine/render/blob_shadow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/render/renderer.h"

namespace eng::render {

bool BlobShadow::shadow(ShadowDraw& out) const {
    const Renderer* renderer = scene_object().get_component_in_children<Renderer>();
    glm::vec3 centre;
    glm::vec2 ax;
    glm::vec2 az;
    float bottom;
    if (size.x > 0.0f || size.y > 0.0f || !renderer) {
        const glm::mat4 m = transform().local_to_world();
        centre = glm::vec3(m[3]);
        // The matrix columns carry the object's rotation and scale, so `size` is in local units.
        // On this path the height is measured from the object's origin, not from its lowest point.
        ax = glm::vec2(m[0].x, m[0].z) * size.x;
        az = glm::vec2(m[2].x, m[2].z) * size.y;
        bottom = centre.y;
    } else {
        // The footprint of the renderer's own box, carried into the world by its model matrix.
        const glm::mat4 m = renderer->model_matrix();
        const Bounds local = renderer->local_bounds();
        centre = glm::vec3(m * glm::vec4(local.center, 1.0f));
        const glm::vec3 half_x = glm::vec3(m[0]) * local.extents.x;
        const glm::vec3 half_z = glm::vec3(m[2]) * local.extents.z;
        ax = {half_x.x, half_x.z};
        az = {half_z.x, half_z.z};
        bottom = renderer->world_bounds().min().y;
    }
    const float height = std::max(0.0f, bottom - ground_height);
    // With a fade height of 2.5, an underside 1 above the ground gives a fade of 0.6 and a spread
    // of 0.84 × `scale`. A fade height of 0 or less turns fading off.
    const float fade = fade_height > 0.0f ? std::clamp(1.0f - height / fade_height, 0.0f, 1.0f) : 1.0f;
    const float spread = scale * (0.6f + 0.4f * fade);
    out.centre = {centre.x, ground_height, centre.z};
    out.axis_x = ax * spread;
    out.axis_z = az * spread;
    out.opacity = std::clamp(opacity, 0.0f, 1.0f) * fade;
    out.softness = std::clamp(softness, 0.01f, 1.0f);
    // The cross product of the half-axes is near 0 when either one vanishes or both are parallel,
    // which leaves no oval to draw. `out` is filled in even when the result is false.
    const float area = std::fabs(out.axis_x.x * out.axis_z.y - out.axis_x.y * out.axis_z.x);
    return out.opacity > 0.0f && area > 1e-8f && std::isfinite(area);
}

}  // namespace eng::render

WK_COMPONENT(eng::render::BlobShadow, "Engine.Render.BlobShadow") {
    f.field("size", &eng::render::BlobShadow::size);
    f.field("scale", &eng::render::BlobShadow::scale);
    f.field("opacity", &eng::render::BlobShadow::opacity);
    f.field("softness", &eng::render::BlobShadow::softness);
    f.field("groundHeight", &eng::render::BlobShadow::ground_height);
    f.field("fadeHeight", &eng::render::BlobShadow::fade_height);
}
