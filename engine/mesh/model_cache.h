#pragma once
/// Model files loaded once per process and kept, by path. A file that cannot be used is
/// remembered with its problem, so it is read (and reported) once, not on every frame.
#include <cstdint>
#include <string>

#include "engine/mesh/mesh.h"

namespace eng::mesh {

/// What a model path leads to.
struct ModelLookup {
    /// The mesh, or null when the file cannot be used.
    const Mesh* mesh = nullptr;
    /// Why there is no mesh (see `ModelResult::error`); empty otherwise.
    const std::string* error = nullptr;
    /// True on the first lookup of the path since the cache was last cleared (report it then).
    bool first = false;
};

/// The model at `path`, loaded on first use.
ModelLookup find_model(const std::string& path);

/// Rises whenever the cache is cleared (static resets between tests): meshes handed out before
/// are gone, so holders of a pointer compare this to know it is stale.
std::uint64_t model_cache_epoch();

}  // namespace eng::mesh
