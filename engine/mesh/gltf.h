#pragma once
/// Reads the triangle meshes of a glTF 2.0 model (.gltf with its buffers, or .glb) into one Mesh:
/// positions, normals (computed per face when the file has none), indices and each material's
/// base colour factor. Every node of the default scene is placed by its transform; the
/// primitives of one material become one part (named after the material) that takes the
/// renderer's colour, so a renderer's white default shows the file's colours. Textures, skins,
/// animations and morph targets are not read. glTF's right-handed axes (+X left) become the
/// engine's left-handed ones by mirroring X.
#include <optional>
#include <string>

#include "engine/mesh/mesh.h"

namespace eng::mesh {

/// A model file's mesh, or why it has none.
struct ModelResult {
    std::optional<Mesh> mesh;
    /// What is wrong, without the file name ("the file does not exist", "holds no triangle
    /// mesh", "accessor 3 reaches past the end of buffer 0", ...); empty on success.
    std::string error;
};

/// Whether `path` names a model file by its extension (.gltf or .glb, any case).
bool is_model_file(const std::string& path);

/// Reads the model file at `path`. Never throws for a bad file: the answer says what is wrong.
ModelResult load_gltf(const std::string& path);

}  // namespace eng::mesh
