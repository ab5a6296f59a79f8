#pragma once
/// The meshes built in code, by name. Primitives are centred on their origin at unit size (see
/// the table in engine/mesh/README.md); every other mesh stands on its origin (y = 0 is the
/// ground), faces +Z and comes at a natural size in metres. Each is built on first use and kept
/// for the life of the process, so the pointers stay valid.
#include <span>
#include <string_view>

#include "engine/mesh/mesh.h"

namespace eng::mesh {

/// One entry of the catalogue.
struct BuiltinInfo {
    std::string_view name;
    /// One line: what it is, its parts and blend shapes.
    std::string_view description;
};

/// Every built-in mesh, in catalogue order.
std::span<const BuiltinInfo> builtin_catalogue();

/// The built-in mesh of that name, or null.
const Mesh* builtin(std::string_view name);

/// Whether a built-in mesh has that name.
bool is_builtin(std::string_view name);

/// The names of the catalogue as one comma-separated line (for messages).
const std::string& builtin_names();

}  // namespace eng::mesh
