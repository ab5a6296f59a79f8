/*
 * Gathers one frame's draw lists from a world. Each collect() empties the lists, then adds the
 * renderers that are active and have a mesh with parts, and then the shadows. Part colours of all
 * draws share one array, which a draw refers to by its start index.
 */
#include "engine/render/scene_draws.h"

#include "engine/core/world.h"
#include "engine/mesh/mesh.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"

namespace eng::render {

void SceneDraws::collect(const World& world) {
    opaque.clear();
    translucent.clear();
    colours.clear();
    shadows.clear();
    lighting = scene_lighting(world);

    renderers_.clear();
    world.find_all<Renderer>(renderers_);
    for (const Renderer* r : renderers_) {
        if (!r->is_active_and_enabled()) continue;
        const mesh::Mesh* m = r->drawn_mesh();
        if (!m || m->parts.empty()) continue;
        // The start index is taken before the colours are appended: with 5 stored, a three-part
        // mesh gets entries 5 to 7.
        MeshDraw draw{m, r->model_matrix(), static_cast<std::uint32_t>(colours.size()),
                      r->drawn_blend_weights()};
        r->append_part_colours(colours);
        bool see_through = false;
        for (std::size_t i = draw.first_colour; i < colours.size(); ++i)
            see_through |= colours[i].w < 1.0f;
        (see_through ? translucent : opaque).push_back(draw);
    }

    blob_shadows_.clear();
    world.find_all<BlobShadow>(blob_shadows_);
    for (const BlobShadow* s : blob_shadows_) {
        ShadowDraw shadow;
        if (s->is_active_and_enabled() && s->shadow(shadow)) shadows.push_back(shadow);
    }
}

std::span<const glm::vec4> SceneDraws::colours_of(const MeshDraw& draw) const {
    // The span points into `colours`, so the next collect() invalidates it.
    return {colours.data() + draw.first_colour, draw.mesh->parts.size()};
}

}  // namespace eng::render
