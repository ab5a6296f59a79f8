/*
 * Finds the main camera and turns camera components into the plain values that the projection
 * functions take. `Camera::main` keeps its last find in a cached reference that is checked again
 * on every call, and scans the world only when that reference no longer qualifies. The projection
 * methods build a fresh `view` and `viewport` each time, so they follow changes of transform, lens
 * and screen size at once.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/input/devices.h"
#include "engine/platform/static_registry.h"

namespace eng::render {
namespace {

/// The last main camera found; re-checked on every use, searched again when it no longer qualifies.
Ref<Camera>& cached_main() {
    // The initialiser runs once, so the reset is registered once, on first use. The registered
    // lambda calls `cached_main` only when a reset runs, after this static has been constructed.
    static Ref<Camera> cached = [] {
        static_registry::add([] { cached_main().reset(); });
        return Ref<Camera>();
    }();
    return cached;
}

bool qualifies(const Camera* c) {
    return c && c->is_active_and_enabled() && c->scene_object().compare_tag(Camera::main_tag);
}

}  // namespace

Camera* Camera::main() {
    Ref<Camera>& cached = cached_main();
    // A cached camera that still qualifies wins even if another tagged object now comes earlier in
    // the world.
    if (Camera* c = cached.get(); qualifies(c)) return c;
    cached.reset();
    World* world = World::current_or_null();
    if (!world) return nullptr;
    for (SceneObject* o : world->objects()) {
        if (!o || !o->active_in_hierarchy() || !o->compare_tag(main_tag)) continue;
        std::vector<Camera*> cameras;
        o->get_components(cameras);
        // An object can hold several cameras; a disabled one is passed over and the search goes
        // on.
        for (Camera* c : cameras)
            if (qualifies(c)) {
                cached = Ref<Camera>(c);
                return c;
            }
    }
    return nullptr;
}

CameraView Camera::view() const {
    CameraView v;
    v.position = transform().position();
    v.rotation = transform().rotation();
    v.vertical_fov_degrees = std::clamp(field_of_view, 1.0f, 179.0f);
    // The floor keeps the near plane above 0, and a NaN fails the comparison and takes the floor
    // too.
    v.near_plane = near_clip > 1e-4f ? near_clip : 1e-4f;
    // The far plane must lie beyond the near one or the projection's depth range collapses. Near
    // 0.3 with far 0.2 gives a far plane of about 1.3.
    v.far_plane = far_clip > v.near_plane * 1.001f ? far_clip : v.near_plane * 1.001f + 1.0f;
    return v;
}

Viewport Camera::viewport() {
    const glm::vec2 size = input::screen().size();
    return {size.x, size.y};
}

glm::vec3 Camera::world_to_screen_point(const glm::vec3& world) const {
    return render::world_to_screen(view(), viewport(), world);
}

Ray Camera::screen_point_to_ray(const glm::vec2& screen) const {
    return render::screen_to_ray(view(), viewport(), screen);
}

glm::vec3 Camera::forward() const { return transform().forward(); }
glm::vec3 Camera::up() const { return transform().up(); }
glm::vec3 Camera::right() const { return transform().right(); }

}  // namespace eng::render

WK_COMPONENT(eng::render::Camera, "Engine.Render.Camera") {
    f.field("fieldOfView", &eng::render::Camera::field_of_view);
    f.field("nearClip", &eng::render::Camera::near_clip);
    f.field("farClip", &eng::render::Camera::far_clip);
    f.field("clearColour", &eng::render::Camera::clear_colour);
}
