/*
 * Collects a world's root canvases and a canvas's graphics from back to front, and runs layout
 * over the canvases. root_canvases_in_draw_order filters, sorts and refills the caller's vector.
 * Both layout passes start from its result; the drawn variant skips canvases that have no event
 * camera and are not screen overlays.
 */
#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace eng::ui {
namespace {

float camera_distance(const Canvas& c) {
    const render::Camera* cam = c.event_camera();
    // Without a camera the distance is 0, which puts the canvas after farther ones of equal sort
    // order.
    if (!cam) return 0.0f;
    return glm::length(c.transform().position() - cam->transform().position());
}

}  // namespace

void root_canvases_in_draw_order(const World& world, std::vector<Canvas*>& out) {
    out.clear();
    // Kept between calls (hit tests run every frame the pointer is down): no allocation once warm.
    static thread_local std::vector<Canvas*> all;
    all.clear();
    world.find_all<Canvas>(all);
    for (Canvas* c : all)
        if (c->is_active_and_enabled() && c->is_root()) out.push_back(c);
    struct Key {
        bool overlay;
        int sort;
        float distance;
    };
    // The keys are computed once per canvas, so comparisons during the sort need no camera
    // lookups.
    static thread_local std::vector<std::pair<Key, Canvas*>> keyed;
    keyed.clear();
    for (Canvas* c : out) {
        const bool overlay = c->effective_mode() == RenderMode::screen_overlay;
        keyed.push_back({{overlay, c->sort_order, overlay ? 0.0f : camera_distance(*c)}, c});
    }
    const auto before = [](const auto& a, const auto& b) {
        // The overlay flag outranks the sort order: a world canvas with sort 10 still comes before
        // an overlay with sort 0. Overlays share distance 0, so equal sort orders among them are
        // ties.
        if (a.first.overlay != b.first.overlay) return !a.first.overlay;
        if (a.first.sort != b.first.sort) return a.first.sort < b.first.sort;
        return a.first.distance > b.first.distance;
    };
    // A stable insertion sort: a handful of canvases, and no temporary buffer as stable_sort takes.
    for (std::size_t i = 1; i < keyed.size(); ++i) {
        auto item = keyed[i];
        std::size_t j = i;
        // The comparison is strict, so an item stops behind its equals and ties keep the order
        // find_all gave.
        for (; j > 0 && before(item, keyed[j - 1]); --j) keyed[j] = keyed[j - 1];
        keyed[j] = item;
    }
    for (std::size_t i = 0; i < keyed.size(); ++i) out[i] = keyed[i].second;
}

void graphics_in_draw_order(Canvas& root, std::vector<Graphic*>& out) {
    out.clear();
    root.scene_object().get_components_in_children(out);
    // Erasing keeps the survivors in their relative order, so the draw order outlasts the filter.
    std::erase_if(out, [](const Graphic* g) { return !g->is_active_and_enabled(); });
}

void update_layouts(const World& world) {
    std::vector<Canvas*> roots;
    root_canvases_in_draw_order(world, roots);
    for (Canvas* c : roots) c->update_layout();
}

void update_drawn_layouts(const World& world) {
    std::vector<Canvas*> roots;
    root_canvases_in_draw_order(world, roots);
    for (Canvas* c : roots)
        if (c->event_camera() || c->effective_mode() == RenderMode::screen_overlay) c->update_layout();
}

}  // namespace eng::ui
