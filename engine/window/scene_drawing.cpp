#include "engine/window/scene_drawing.h"

#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/text/fonts.h"
#include "engine/window/ui_drawing.h"

namespace eng::window {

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
    ui::build_ui_draw_list(world, items_);
    if (main) {
        ui::hud_areas(items_, hud_);
        labels_.run(world, *main, overlay.screen_size(), text::fonts().faces(), hud_);
        draw_world_labels(overlay, labels_);
    }
    draw_ui_items(overlay, items_);
    overlay.end_frame();
}

}  // namespace eng::window
