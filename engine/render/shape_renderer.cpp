#include "engine/render/shape_renderer.h"

#include "engine/data/fields.h"
#include "engine/mesh/builtin.h"

namespace eng::render {

glm::vec3 unit_half_extents(ShapeKind shape) {
    switch (shape) {
        case ShapeKind::box:
        case ShapeKind::sphere:
            return glm::vec3(0.5f);
        case ShapeKind::cylinder:
        case ShapeKind::capsule:
            return {0.5f, 1.0f, 0.5f};
        case ShapeKind::plane:
            return {0.5f, 0.0f, 0.5f};
    }
    return glm::vec3(0.5f);
}

const char* shape_mesh_name(ShapeKind shape) {
    switch (shape) {
        case ShapeKind::box:
            return "box";
        case ShapeKind::sphere:
            return "sphere";
        case ShapeKind::cylinder:
            return "cylinder";
        case ShapeKind::capsule:
            return "capsule";
        case ShapeKind::plane:
            return "plane";
    }
    return "box";
}

const mesh::Mesh* ShapeRenderer::drawn_mesh() const {
    return mesh::builtin(shape_mesh_name(shape));
}

}  // namespace eng::render

WK_ENUM_NAMES(eng::render::ShapeKind, "box", "sphere", "cylinder", "capsule", "plane");
WK_COMPONENT(eng::render::ShapeRenderer, "Engine.Render.ShapeRenderer") {
    f.field("shape", &eng::render::ShapeRenderer::shape);
    f.base<eng::render::Renderer>();
}
