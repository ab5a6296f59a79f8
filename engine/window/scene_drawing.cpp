#include "engine/window/scene_drawing.h"

#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/window/debug_console_panel.h"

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
        const Camera view = main->view();
        ui::collect_world_labels(world, labels_);
        for (const ui::WorldLabelItem& l : labels_) overlay.world_text(view, l.world, *l.text, l.colour, l.pixels);
    }
    ui::build_ui_draw_list(world, items_);
    for (const ui::UiDrawItem& item : items_) {
        if (item.kind == ui::UiDrawItem::Kind::image) {
            overlay.image({item.min, item.size}, item.colour, item.fill);
        } else {
            overlay.text(text_anchor(item), *item.text, item.colour, item.text_pixels, to_overlay_align(item.align));
        }
    }
    draw_debug_console(overlay);
    overlay.end_frame();
}

}  // namespace eng::window
