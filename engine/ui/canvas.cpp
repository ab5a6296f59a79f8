/*
 * Places a root canvas as its render mode asks, then walks the UI tree below it and places the
 * active rectangles from their parents. `update_layout` is the entry point: it drives the root
 * transform first, because the children are placed relative to it, and then recurses. Mode, camera
 * and scale are worked out from the fields on each call, so a cleared camera or a resized screen
 * takes effect at the next layout.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/input/devices.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {
namespace {

/// Sets a world pose and local scale, leaving the transform untouched (and its caches valid) when
/// nothing changed.
void drive(Transform& t, const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    if (t.position() != position || t.rotation() != rotation) t.set_position_and_rotation(position, rotation);
    if (t.local_scale() != scale) t.set_local_scale(scale);
}

void lay_out_children(RectTransform& parent) {
    // Arranging comes before placing, and a child is placed before its own children, so one pass
    // from the top down is enough.
    if (auto* group = parent.get_component<LayoutGroup>(); group && group->is_active_and_enabled())
        group->arrange();
    for (Transform* child : parent.transform().children()) {
        SceneObject& o = child->scene_object();
        if (!o.active_in_hierarchy()) continue;
        // An object without a RectTransform ends the walk: rectangles further below it are not
        // laid out.
        if (auto* rt = o.get_component<RectTransform>()) {
            rt->place_in(parent);
            lay_out_children(*rt);
        }
    }
}

}  // namespace

Canvas* canvas_of(const SceneObject& object) { return object.get_component_in_parent<Canvas>(); }

bool Canvas::is_root() const {
    const Transform* p = transform().parent();
    // Starts at the parent because the lookup also covers the object it is called on, where it
    // would find this canvas itself.
    return !p || !p->scene_object().get_component_in_parent<Canvas>();
}

Canvas* Canvas::root_canvas() {
    Canvas* root = this;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->scene_object().get_component<Canvas>()) root = c;
    return root;
}

RenderMode Canvas::effective_mode() const {
    if (render_mode == RenderMode::screen_camera && !camera) return RenderMode::screen_overlay;
    return render_mode;
}

render::Camera* Canvas::event_camera() const {
    switch (effective_mode()) {
        case RenderMode::screen_overlay: return nullptr;
        case RenderMode::screen_camera: return camera.get();
        case RenderMode::world: return camera ? camera.get() : render::Camera::main();
    }
    return nullptr;
}

float Canvas::effective_scale() const {
    if (effective_mode() != RenderMode::world && is_root())
        if (const auto* scaler = get_component<CanvasScaler>(); scaler && scaler->is_active_and_enabled())
            return scaler->scale_for(input::screen().size());
    // A NaN or infinite factor counts as 1, and the floor keeps `canvas_size` from dividing by
    // zero.
    return std::isfinite(scale_factor) ? std::max(scale_factor, 0.001f) : 1.0f;
}

glm::vec2 Canvas::canvas_size() const {
    if (effective_mode() == RenderMode::world) {
        const auto* rt = get_component<RectTransform>();
        return rt ? rt->size_delta : glm::vec2(100.0f);
    }
    // A 1920 × 1080 screen at scale 2 is 960 × 540 canvas units.
    return input::screen().size() / effective_scale();
}

void Canvas::place_root() {
    const RenderMode mode = effective_mode();
    if (mode == RenderMode::world || !is_root()) return;
    const auto* rt = get_component<RectTransform>();
    const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    const glm::vec2 screen = input::screen().size();
    const float s = effective_scale();
    if (mode == RenderMode::screen_overlay) {
        drive(transform(), {pivot * screen, 0.0f}, glm::quat(1, 0, 0, 0), {s, s, 1.0f});
        return;
    }
    // Not null here: `effective_mode` gives screen_camera only when the camera is set.
    const render::Camera& cam = *camera;
    const render::CameraView view = cam.view();
    const float distance = std::clamp(plane_distance, view.near_plane, view.far_plane);
    // World height of one screen pixel at that distance, where the view is 2 × distance × tan(fov
    // / 2) high. With 90 degrees, distance 10 and a screen 1000 pixels high it is 20 / 1000 =
    // 0.02.
    const float pixel = 2.0f * distance * std::tan(glm::radians(view.vertical_fov_degrees) * 0.5f) / screen.y;
    const glm::quat rotation = glm::normalize(view.rotation);
    // The camera looks at the screen centre, so a pivot of (0.5, 0.5) gives no offset and (0, 0)
    // gives half a screen left and down.
    const glm::vec2 from_centre = (pivot - 0.5f) * screen * pixel;
    const glm::vec3 position = view.position + rotation * glm::vec3(from_centre, distance);
    drive(transform(), position, rotation, {pixel * s, pixel * s, pixel * s});
}

void Canvas::update_layout() {
    place_root();
    if (auto* rt = get_component<RectTransform>()) lay_out_children(*rt);
}

void Canvas::on_create() { World::current().system<EventSystem>(); }

}  // namespace eng::ui

WK_ENUM_NAMES(eng::ui::RenderMode, "screenOverlay", "screenCamera", "world");
WK_COMPONENT(eng::ui::Canvas, "Engine.UI.Canvas") {
    f.field("renderMode", &eng::ui::Canvas::render_mode);
    f.field("camera", &eng::ui::Canvas::camera);
    f.field("scaleFactor", &eng::ui::Canvas::scale_factor);
    f.field("sortOrder", &eng::ui::Canvas::sort_order);
    f.field("planeDistance", &eng::ui::Canvas::plane_distance);
}
