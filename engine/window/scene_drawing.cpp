#include "engine/window/scene_drawing.h"

#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/text/fonts.h"
#include "engine/ui/sprites.h"

namespace eng::window {
namespace {

TextAlign to_overlay_align(ui::TextAlign align) {
    switch (align) {
        case ui::TextAlign::left: return TextAlign::left;
        case ui::TextAlign::centre: return TextAlign::centre;
        case ui::TextAlign::right: return TextAlign::right;
    }
    return TextAlign::centre;
}

glm::vec2 text_anchor(const ui::UiDrawItem& item) {
    const float y = item.min.y + item.size.y * 0.5f;
    switch (item.align) {
        case ui::TextAlign::left: return {item.min.x, y};
        case ui::TextAlign::right: return {item.min.x + item.size.x, y};
        case ui::TextAlign::centre: break;
    }
    return {item.min.x + item.size.x * 0.5f, y};
}

const int panel_sprite = ui::find_sprite("panel");

/// A placed world label: its plate, a thin line back to its anchor when it was moved away, and
/// its text.
void draw_label(Overlay& overlay, const ui::PlacedLabel& l) {
    const glm::vec2 centre = l.min + l.size * 0.5f;
    if (l.moved && l.background.w > 0.0f) {
        const glm::vec2 nearest = glm::clamp(l.anchor, l.min, l.min + l.size);
        if (glm::length(nearest - l.anchor) > l.size.y * 0.25f) {
            overlay.line(l.anchor, nearest, std::max(1.5f, l.pixels * 0.08f), l.background);
            const float dot = std::max(3.0f, l.pixels * 0.22f);
            overlay.image({.corners = {l.anchor + glm::vec2(-dot, -dot), l.anchor + glm::vec2(-dot, dot),
                                       l.anchor + glm::vec2(dot, dot), l.anchor + glm::vec2(dot, -dot)},
                           .colour = l.background,
                           .sprite = ui::find_sprite("circle")});
        }
    }
    if (l.background.w > 0.0f) {
        const glm::vec2 a = l.min, b = l.min + l.size;
        overlay.image({.corners = {a, glm::vec2(a.x, b.y), b, glm::vec2(b.x, a.y)},
                       .colour = l.background,
                       .sprite = panel_sprite,
                       .corner_radius = l.size.y * 0.35f});
    }
    overlay.text({.box = {centre, glm::vec2(0.0f)}, .text = *l.text, .colour = l.colour, .pixels = l.pixels, .style = l.style});
}

}  // namespace

Shape to_window_shape(render::ShapeKind shape) {
    switch (shape) {
        case render::ShapeKind::box: return Shape::box;
        case render::ShapeKind::sphere: return Shape::sphere;
        case render::ShapeKind::cylinder: return Shape::cylinder;
        case render::ShapeKind::capsule: return Shape::capsule;
        case render::ShapeKind::plane: return Shape::plane;
    }
    return Shape::box;
}

void SceneDrawer::draw(World& world, Renderer& renderer, Overlay& overlay) {
    const render::Camera* main = render::Camera::main();
    if (!main && !warned_no_camera_) {
        log::warning("[SceneView] no enabled camera on an object tagged 'MainCamera': the scene is not drawn");
        warned_no_camera_ = true;
    }
    shapes_drawn_ = 0;
    if (main) {
        renderer.begin_frame(main->clear_colour, main->view());
        shapes_.clear();
        world.find_all<render::ShapeRenderer>(shapes_);
        for (const render::ShapeRenderer* s : shapes_) {
            if (!s->is_active_and_enabled()) continue;
            renderer.draw(to_window_shape(s->shape), s->model_matrix(), s->display_colour());
            ++shapes_drawn_;
        }
    } else {
        renderer.begin_frame({0.3f, 0.3f, 0.3f, 1.0f}, Camera{});
    }
    renderer.end_frame();

    overlay.begin_frame();
    if (main) {
        const glm::vec2 screen = overlay.screen_size();
        labels_.run(world, *main, screen, text::fonts().faces());
        for (const ui::PlacedLabel& l : labels_.placed()) draw_label(overlay, l);
    }
    ui::build_ui_draw_list(world, items_);
    for (const ui::UiDrawItem& item : items_) {
        if (item.kind == ui::UiDrawItem::Kind::image) {
            overlay.image({item.min, item.size}, item.colour, item.fill);
        } else {
            overlay.text(text_anchor(item), *item.text, item.colour, item.text_pixels, to_overlay_align(item.align));
        }
    }
    overlay.end_frame();
}

}  // namespace eng::window
