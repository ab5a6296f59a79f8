#pragma once
/// Identifiers of scene objects that key per-object saved state.
#include <string>

#include "engine/core/scene_object.h"

namespace TarnSceneObjectExtensions {

/// The names of the transform chain from the root down to `obj`, joined with "/": "Farm/Pad".
std::string GetPath(const eng::SceneObject& obj);

/// An identifier made of the path and the world position: the sum of the path's UTF-16 code units
/// plus x × 100 + y × 1000 + z × 10000, all in single precision, written in the 7-digit general
/// float form, followed by the path's first and last characters. Changes when the object is
/// renamed, re-parented or moved; two objects share one only by coincidence.
std::string GetUniqueID(const eng::SceneObject& obj);

}  // namespace TarnSceneObjectExtensions
