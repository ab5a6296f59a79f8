/*
 * Maps each primitive kind to its name, half size and mesh. The name doubles as the lookup key for
 * the built-in mesh, so the two sets of strings must stay in step.
 */
#include "engine/window/shape.h"

#include "engine/mesh/builtin.h"

namespace eng::window {

std::string_view shape_name(Shape shape) {
    switch (shape) {
        case Shape::box:
            return "box";
        case Shape::sphere:
            return "sphere";
        case Shape::cylinder:
            return "cylinder";
        case Shape::capsule:
            return "capsule";
        case Shape::plane:
            return "plane";
    }
    return "unknown";
}

glm::vec3 shape_half_extents(Shape shape) {
    switch (shape) {
        case Shape::box:
        case Shape::sphere:
            return {0.5f, 0.5f, 0.5f};
        case Shape::cylinder:
        case Shape::capsule:
            return {0.5f, 1.0f, 0.5f};
        case Shape::plane:
            return {0.5f, 0.0f, 0.5f};
    }
    return {0.0f, 0.0f, 0.0f};
}

const mesh::Mesh& shape_mesh(Shape shape) {
    const mesh::Mesh* m = mesh::builtin(shape_name(shape));
    // A name without a built-in mesh falls back to the box, so that mesh has to exist.
    return m ? *m : *mesh::builtin("box");
}

}  // namespace eng::window
