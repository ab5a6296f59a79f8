#pragma once
// A small lit scene of every primitive over a ground plane, seen from above and behind, shared by
// the rendering and screenshot tests.
#include <vector>

#include "engine/window/renderer.h"

namespace wk_test {

struct SceneObject {
    eng::window::Shape shape;
    glm::vec3 position;
    glm::vec3 size;
    glm::vec4 colour;
};

inline constexpr glm::vec4 sky{0.45f, 0.65f, 0.9f, 1.0f};
inline constexpr glm::vec4 ground{0.5f, 0.6f, 0.45f, 1.0f};

inline eng::window::Camera scene_camera() {
    eng::window::Camera camera;
    camera.position = {0.0f, 4.0f, -10.0f};
    camera.rotation =
        glm::quatLookAtLH(glm::normalize(glm::vec3(0.0f) - camera.position), glm::vec3(0, 1, 0));
    return camera;
}

inline std::vector<SceneObject> scene_objects() {
    using eng::window::Shape;
    return {
        {Shape::box, {-3.5f, 0.25f, 0.0f}, {1.5f, 1.5f, 1.5f}, {0.9f, 0.2f, 0.2f, 1.0f}},
        {Shape::sphere, {0.0f, 0.25f, 0.0f}, {1.5f, 1.5f, 1.5f}, {0.2f, 0.8f, 0.3f, 1.0f}},
        {Shape::cylinder, {3.5f, 0.25f, 0.0f}, {1.2f, 0.75f, 1.2f}, {0.2f, 0.3f, 0.9f, 1.0f}},
        {Shape::capsule, {-1.75f, 0.5f, 4.0f}, {1.0f, 1.0f, 1.0f}, {0.9f, 0.8f, 0.1f, 1.0f}},
    };
}

/// One frame of the scene; the frame target holds it afterwards.
inline void draw_scene(eng::window::Renderer& renderer) {
    renderer.begin_frame(sky, scene_camera());
    renderer.draw(eng::window::Shape::plane,
                  eng::window::model_matrix({0.0f, -0.5f, 0.0f}, glm::quat(), {30.0f, 1.0f, 30.0f}),
                  ground);
    for (const SceneObject& object : scene_objects()) {
        const glm::quat turn = glm::angleAxis(glm::radians(25.0f), glm::vec3(0, 1, 0));
        renderer.draw(object.shape, eng::window::model_matrix(object.position, turn, object.size),
                      object.colour);
    }
    renderer.end_frame();
}

}  // namespace wk_test
