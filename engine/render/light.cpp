/*
 * Turns the scene's sun component into the plain `Lighting` a frame uses. `scene_lighting` walks
 * the world's objects in order and stops at the first usable light, whose `lighting` combines its
 * direction with its colours.
 */
#include "engine/render/light.h"

#include "engine/core/world.h"
#include "engine/data/fields.h"

namespace eng::render {

glm::vec3 DirectionalLight::direction() const {
    const glm::vec3 d = transform().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const float length = glm::length(d);
    // A rotation that yields almost no vector would divide by zero, so the default direction is
    // used instead.
    return length > 1e-6f ? d / length : Lighting{}.direction;
}

Lighting DirectionalLight::lighting() const {
    // Clamped per channel, so a negative intensity gives a black light instead of subtracting from
    // the ambient.
    return {direction(), glm::max(colour * intensity, glm::vec3(0.0f)),
            glm::max(sky_ambient, glm::vec3(0.0f)), glm::max(ground_ambient, glm::vec3(0.0f))};
}

Lighting scene_lighting(const World& world) {
    for (const SceneObject* o : world.objects()) {
        if (!o || !o->active_in_hierarchy()) continue;
        // A disabled light does not end the search; later objects are still tried.
        if (const DirectionalLight* light = o->get_component<DirectionalLight>();
            light && light->is_active_and_enabled())
            return light->lighting();
    }
    return {};
}

}  // namespace eng::render

WK_COMPONENT(eng::render::DirectionalLight, "Engine.Render.DirectionalLight") {
    f.field("colour", &eng::render::DirectionalLight::colour);
    f.field("intensity", &eng::render::DirectionalLight::intensity);
    f.field("skyAmbient", &eng::render::DirectionalLight::sky_ambient);
    f.field("groundAmbient", &eng::render::DirectionalLight::ground_ambient);
}
