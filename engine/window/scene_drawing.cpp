#include "engine/window/scene_drawing.h"

#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"

namespace eng::window {
namespace {

TextAlign to_overlay_align(ui::TextAlign align) {
    switch (align) {
        case ui::TextAlign::left:
            return TextAlign::left;
        case ui::TextAlign::centre:
            return TextAlign::centre;
        case ui::TextAlign::right:
            return TextAlign::right;
    }
    return TextAlign::centre;
}

glm::vec2 text_anchor(const ui::UiDrawItem& item) {
    const float y = item.min.y + item.size.y * 0.5f;
    switch (item.align) {
        case ui::TextAlign::left:
            return {item.min.x, y};
        case ui::TextAlign::right:
            return {item.min.x + item.size.x, y};
        case ui::TextAlign::centre:
            break;
    }
    return {item.min.x + item.size.x * 0.5f, y};
}

}  // namespace

void SceneDrawer::draw(World& world, Renderer& renderer, Overlay& overlay) {
    const render::Camera* main = render::Camera::main();
    if (!main && !warned_no_camera_) {
        log::warning(
            "[SceneView] no enabled camera on an object tagged 'MainCamera': the scene is not drawn");
        warned_no_camera_ = true;
    }
    shapes_drawn_ = 0;
    if (main) {
        scene_.collect(world);
        renderer.set_lighting(scene_.lighting);
        renderer.begin_frame(main->clear_colour, main->view());
        draw_world(renderer);
    } else {
        renderer.begin_frame({0.3f, 0.3f, 0.3f, 1.0f}, Camera{});
    }
    renderer.end_frame();
    if (main) fx_.draw(world, renderer.camera(), renderer.viewport());
    draw_overlay(world, overlay, main != nullptr);
}

void SceneDrawer::draw_world(Renderer& renderer) {
    for (const render::MeshDraw& d : scene_.opaque)
        renderer.draw_mesh(*d.mesh, d.model, scene_.colours_of(d), d.blend);
    renderer.draw_shadows(scene_.shadows);
    for (const render::MeshDraw& d : scene_.translucent)
        renderer.draw_mesh(*d.mesh, d.model, scene_.colours_of(d), d.blend);
    shapes_drawn_ = scene_.opaque.size() + scene_.translucent.size();
}

void SceneDrawer::draw_overlay(World& world, Overlay& overlay, bool with_camera) {
    overlay.begin_frame();
    if (with_camera) {
        const Camera view = render::Camera::main()->view();
        ui::collect_world_labels(world, labels_);
        for (const ui::WorldLabelItem& l : labels_)
            overlay.world_text(view, l.world, *l.text, l.colour, l.pixels);
    }
    ui::build_ui_draw_list(world, items_);
    for (const ui::UiDrawItem& item : items_) {
        if (item.kind == ui::UiDrawItem::Kind::image) {
            overlay.image({item.min, item.size}, item.colour, item.fill);
        } else {
            overlay.text(text_anchor(item), *item.text, item.colour, item.text_pixels,
                         to_overlay_align(item.align));
        }
    }
    overlay.end_frame();
}

}  // namespace eng::window
