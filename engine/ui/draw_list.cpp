/*
 * Flattens the canvases of a world into a list of screen-space items. For a canvas that can be
 * seen it lays out the tree, gathers the graphics, projects their rectangles, drops those wholly
 * masked and copies the image or text settings into an item. `hud_areas` works on the finished
 * list alone and reduces it to screen boxes. Items point at graphics and label strings without
 * owning them, so the list must be rebuilt once those change.
 */
#include "engine/ui/draw_list.h"

#include <algorithm>
#include <limits>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_conversions.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tree.h"

namespace eng::ui {
namespace {

/// The screen corners of a rectangle and the box around them; false when a corner is behind the
/// camera.
bool screen_box(RectTransform& rt, const render::Camera* camera, UiDrawItem& item) {
    const auto corners = rt.world_corners();
    glm::vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const glm::vec3 s = world_to_screen_point(camera, corners[i]);
        // One corner behind the camera drops the whole rectangle, since its projection would not
        // form a usable box. The item is then half filled and must be discarded.
        if (s.z <= 0.0f) return false;
        item.corners[i] = glm::vec2(s);
        min = glm::min(min, glm::vec2(s));
        max = glm::max(max, glm::vec2(s));
    }
    item.min = min;
    item.size = max - min;
    return true;
}

/// Screen pixels covered by one canvas unit of the rectangle's local Y axis.
float pixels_per_unit(const RectTransform& rt, const render::Camera* camera) {
    const Transform& t = rt.transform();
    const glm::vec3 a = world_to_screen_point(camera, t.transform_point({0.0f, 0.0f, 0.0f}));
    // Projecting a unit step takes in the canvas scale, the object's own scale and the camera in
    // one measure. If the two points land 2 pixels apart on the screen, a font size of 20 becomes
    // 40 pixels.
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
        // Layout comes before the projection below, which reads the transforms it sets.
        canvas->update_layout();
        graphics_in_draw_order(*canvas, graphics);
        for (const Graphic* g : graphics) {
            RectTransform* rt = g->rect_transform();
            UiDrawItem item;
            if (!rt || !screen_box(*rt, camera, item)) continue;
            if (const auto clip = mask_clip(g->scene_object(), camera)) {
                const glm::vec2 lo = glm::max(clip->min, item.min), hi = glm::min(clip->max, item.min + item.size);
                // The negated test also drops the item when a NaN reaches the comparison. Boxes
                // that merely touch share no area and are skipped too.
                if (!(hi.x > lo.x && hi.y > lo.y)) continue;  // wholly masked
                item.clipped = true;
                // The mask's own bounds are stored, not the overlap with the item; `hud_areas`
                // does that cut itself.
                item.clip_min = clip->min;
                item.clip_max = clip->max;
            }
            item.graphic = g;
            item.colour = g->display_colour();
            if (const auto* image = dynamic_cast<const Image*>(g)) {
                item.sprite = image->sprite_id();
                item.fill = image->clamped_fill();
                item.fill_method = image->fill_method;
                item.fill_origin = image->fill_origin;
                item.fill_clockwise = image->fill_clockwise;
                item.preserve_aspect = image->preserve_aspect;
                item.corner_radius = std::max(image->corner_radius, 0.0f) * pixels_per_unit(*rt, camera);
            } else if (const auto* label = dynamic_cast<const TextLabel*>(g)) {
                if (label->text.empty()) continue;
                const float ppu = pixels_per_unit(*rt, camera);
                item.kind = UiDrawItem::Kind::text;
                item.text = &label->text;
                item.text_pixels = label->font_size * ppu;
                // The smallest size never exceeds the normal one: font size 20 with a minimum of
                // 30 gives 20 for both.
                item.min_text_pixels = std::min(label->min_font_size, label->font_size) * ppu;
                item.align = label->alignment;
                item.overflow = label->overflow;
                item.bold = label->bold;
                item.rich_text = label->rich_text;
            } else {
                // Graphics that are neither an image nor a label have no item kind and are left
                // out.
                continue;
            }
            out.push_back(item);
        }
    }
}

void hud_areas(const std::vector<UiDrawItem>& items, std::vector<glm::vec4>& out) {
    out.clear();
    for (const UiDrawItem& item : items) {
        // A NaN alpha fails this test and is skipped along with values at or below 0.05.
        if (!(item.colour.w > 0.05f)) continue;
        glm::vec2 lo = item.min, hi = item.min + item.size;
        if (item.clipped) lo = glm::max(lo, item.clip_min), hi = glm::min(hi, item.clip_max);
        if (hi.x > lo.x && hi.y > lo.y) out.push_back({lo, hi});
    }
}

}  // namespace eng::ui
