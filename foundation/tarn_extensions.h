#pragma once
/// Small conveniences on numbers, text, lists, boxes, colliders and vectors, grouped by the type
/// they extend. Only the list shuffle keeps state (its own random generator).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/bounds.h"
#include "engine/platform/random.h"

namespace eng {
class Collider;
}

namespace TarnNumberExtensions {
/// Short text: "9,999", "12.34k", "123.5k", "1.5M", "250.0M".
std::string KiloFormat(int num);
std::string KiloFormat(float num);
}  // namespace TarnNumberExtensions

namespace TarnStringExtensions {
/// True when every character of `b` occurs somewhere in `a` (a set test); true for an empty `b`.
bool ContainsExt(std::string_view a, std::string_view b);
/// True when the text holds a character other than the space.
bool HasCharacter(std::string_view text);
}  // namespace TarnStringExtensions

namespace TarnLayerMaskExtensions {
inline bool Contains(std::uint32_t mask, int layer) {
    return (mask >> (static_cast<unsigned>(layer) % 32u)) & 1u;
}
inline bool DoesNotContain(std::uint32_t mask, int layer) {
    return !Contains(mask, layer);
}
}  // namespace TarnLayerMaskExtensions

namespace TarnIListExtensions {
/// The shuffle's generator, seeded once from the clock.
eng::Random& ShuffleGenerator();

/// Fisher–Yates, with the class's own generator.
template <class T>
void Shuffle(std::vector<T>& list) {
    auto& g = ShuffleGenerator();
    std::size_t n = list.size();
    while (n > 1) {
        const std::size_t k = static_cast<std::size_t>(g.range_int(0, static_cast<int>(n)));
        --n;
        std::swap(list[k], list[n]);
    }
}
/// An element at a uniform random index (the engine's generator); the list must not be empty.
template <class T>
const T& GetRandom(const std::vector<T>& list) {
    return list[static_cast<std::size_t>(eng::random::range_int(0, static_cast<int>(list.size())))];
}
/// One random element for `amount` below 2, else a shuffled copy cut to at most `amount`.
template <class T>
std::vector<T> GetRandom(const std::vector<T>& list, int amount) {
    if (amount < 2) return {GetRandom(list)};
    std::vector<T> copy = list;
    Shuffle(copy);
    if (copy.size() > static_cast<std::size_t>(amount)) copy.resize(static_cast<std::size_t>(amount));
    return copy;
}
template <class T>
const T& GetLast(const std::vector<T>& list) {
    return list.back();
}
/// Removes every empty entry (null pointer, unset or destroyed reference), keeping the order.
template <class T>
void Sanitize(std::vector<T>& list) {
    std::erase_if(list, [](const T& e) { return !static_cast<bool>(e); });
}
}  // namespace TarnIListExtensions

namespace TarnBoundsExtensions {
/// A uniform point of the box, drawn x, z, then y (y is the centre's with `ignoreY`).
glm::vec3 RandomPointInBounds(const eng::Bounds& bounds, bool ignoreY);
}  // namespace TarnBoundsExtensions

namespace TarnColliderExtensions {
/// Fits the collider (sphere, box, capsule) to the union of `bounds`; nothing for an empty list.
void AutosizeColliderToBounds(eng::Collider& col, const std::vector<eng::Bounds>& bounds);
/// Fits it to the renderers (meshes and shapes) and colliders of its object and below (its own included).
void AutosizeCollider(eng::Collider& col);
/// Fits it to the renderers (meshes and shapes) of its object and below.
void AutosizeColliderOnlyMeshes(eng::Collider& col);
/// Fits it to the other colliders of its object and below; nothing when there are none.
void AutosizeColliderOnlyColliders(eng::Collider& col);
}  // namespace TarnColliderExtensions

namespace TarnVector2Extensions {
/// Uniform between x and y, both included.
float RandomFloatMinMax(glm::vec2 minMax);
/// The roots of a·x² + b·x + c for (a, b, c) = (x, y, z); both NaN without real roots.
glm::vec2 QuadraticFormula(glm::vec3 equation);
inline float MinXY(glm::vec2 v) {
    return v.x < v.y ? v.x : v.y;
}
inline float MaxXY(glm::vec2 v) {
    return v.x > v.y ? v.x : v.y;
}
}  // namespace TarnVector2Extensions

namespace TarnVector2IntExtensions {
/// Uniform integer from x up to y (y only with `maxInclusive`).
int RandomFloatMinMax(glm::ivec2 minMax, bool maxInclusive);
}  // namespace TarnVector2IntExtensions

namespace TarnVector3Extensions {
glm::vec3 Clamp(glm::vec3 v, glm::vec3 min, glm::vec3 max);
/// Each component uniform in its range, drawn x, y, z.
glm::vec3 RandomVector3(glm::vec3 min, glm::vec3 max);
inline glm::vec2 ToVector2XZ(glm::vec3 v) {
    return {v.x, v.z};
}
}  // namespace TarnVector3Extensions
