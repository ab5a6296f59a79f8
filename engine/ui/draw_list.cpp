#include "engine/ui/draw_list.h"

#include <algorithm>
#include <limits>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_conversions.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tree.h"

namespace eng::ui {
namespace {

/// The screen box of a rectangle; false when a corner is behind the camera.
bool screen_box(RectTransform& rt, const render::Camera* camera, glm::vec2& min, glm::vec2& max) {
    const auto corners = rt.world_corners();
    min = glm::vec2(std::numeric_limits<float>::max());
    max = glm::vec2(std::numeric_limits<float>::lowest());
    for (const glm::vec3& c : corners) {
        const glm::vec3 s = world_to_screen_point(camera, c);
        if (s.z <= 0.0f) return false;
        min = glm::min(min, glm::vec2(s));
        max = glm::max(max, glm::vec2(s));
    }
    return true;
}

/// Screen pixels covered by one canvas unit of the rectangle's local Y axis.
float pixels_per_unit(const RectTransform& rt, const render::Camera* camera) {
    const Transform& t = rt.transform();
    const glm::vec3 a = world_to_screen_point(camera, t.transform_point({0.0f, 0.0f, 0.0f}));
    const glm::vec3 b = world_to_screen_point(camera, t.transform_point({0.0f, 1.0f, 0.0f}));
    return glm::length(glm::vec2(b) - glm::vec2(a));
}

}  // namespace

void build_ui_draw_list(const World& world, std::vector<UiDrawItem>& out) {
    out.clear();
    std::vector<Canvas*> canvases;
    root_canvases_in_draw_order(world, canvases);
    std::vector<Graphic*> graphics;
    for (Canvas* canvas : canvases) {
        const render::Camera* camera = canvas->event_camera();
        if (!camera && canvas->effective_mode() != RenderMode::screen_overlay) continue;
        canvas->update_layout();
        graphics_in_draw_order(*canvas, graphics);
        for (const Graphic* g : graphics) {
            RectTransform* rt = g->rect_transform();
            glm::vec2 min, max;
            if (!rt || !screen_box(*rt, camera, min, max)) continue;
            UiDrawItem item;
            item.graphic = g;
            item.min = min;
            item.size = max - min;
            item.colour = g->display_colour();
            if (const auto* image = dynamic_cast<const Image*>(g)) {
                item.fill = image->clamped_fill();
            } else if (const auto* label = dynamic_cast<const TextLabel*>(g)) {
                if (label->text.empty()) continue;
                item.kind = UiDrawItem::Kind::text;
                item.text = &label->text;
                item.text_pixels = label->font_size * pixels_per_unit(*rt, camera);
                item.align = label->alignment;
            } else {
                continue;
            }
            out.push_back(item);
        }
    }
}

}  // namespace eng::ui
