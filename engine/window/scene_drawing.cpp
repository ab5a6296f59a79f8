/*
 * Turns the state of a world into one frame: it collects the draw lists, renders meshes and
 * shadows, then effects, then labels and UI through the overlay. The renderer's frame is closed
 * before the effects and the overlay start, and the effects reuse the camera and viewport it still
 * holds. Without a main camera the renderer frame only clears, and effects and world labels are
 * skipped.
 */
#include "engine/window/scene_drawing.h"

#include "engine/core/world.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/text/fonts.h"
#include "engine/window/ui_drawing.h"
#include "engine/window/debug_console_panel.h"

namespace eng::window {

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
    // Shadows go after the opaque meshes, whose colour and depth they are laid on, and before the
    // translucent ones, which then blend over the darkened ground.
    renderer.draw_shadows(scene_.shadows);
    for (const render::MeshDraw& d : scene_.translucent)
        renderer.draw_mesh(*d.mesh, d.model, scene_.colours_of(d), d.blend);
    shapes_drawn_ = scene_.opaque.size() + scene_.translucent.size();
}

void SceneDrawer::draw_overlay(World& world, Overlay& overlay, bool with_camera) {
    overlay.begin_frame();
    ui::build_ui_draw_list(world, items_);
    if (with_camera) {
        // Reads the items built just above, so this order matters; the labels are then placed with
        // these areas at hand.
        ui::hud_areas(items_, hud_);
        labels_.run(world, *render::Camera::main(), overlay.screen_size(), text::fonts().faces(), hud_);
        draw_world_labels(overlay, labels_);
    }
    draw_ui_items(overlay, items_);
    draw_debug_console(overlay);
    overlay.end_frame();
}

}  // namespace eng::window
