/*
 * Turns numbers into short text, tests strings, draws random values and fits colliders to boxes.
 * The collider functions share one path: they gather world-space boxes from renderers, colliders
 * or the caller, merge them into one, and write its centre and size into the collider's own shape.
 * The random helpers here draw from the engine's generator, while the list shuffle has one of its
 * own that lives as long as the program.
 */
#include "foundation/tarn_extensions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/platform/number_format.h"
#include "engine/render/shape_renderer.h"

namespace TarnNumberExtensions {

std::string KiloFormat(int num) {
    const double d = num;
    // The thresholds go from high to low, so the first match decides the unit and the decimals:
    // 12340 passes the first three tests by, matches 10000 and becomes 12.34 with a "k". Negative
    // numbers match none and are written in full.
    if (num >= 100000000) return eng::text::format_custom(d / 1000000.0, "0.0M");
    if (num >= 1000000) return eng::text::format_custom(d / 1000000.0, "0.##M");
    if (num >= 100000) return eng::text::format_custom(d / 1000.0, "0.0k");
    if (num >= 10000) return eng::text::format_custom(d / 1000.0, "0.##k");
    return eng::text::format_custom(static_cast<std::int64_t>(num), "#,0");
}

std::string KiloFormat(float num) {
    const double d = num;
    if (num >= 1e8f) return eng::text::format_custom(d / 1000000.0, "0.0M");
    if (num >= 1e6f) return eng::text::format_custom(d / 1000000.0, "0.##M");
    if (num >= 1e5f) return eng::text::format_custom(d / 1000.0, "0.0k");
    if (num >= 1e4f) return eng::text::format_custom(d / 1000.0, "0.##k");
    // The pattern has no decimal places, so values under 10000 show no fraction. NaN also ends up
    // here, because it fails every comparison above.
    return eng::text::format_custom(d, "#,0");
}

}  // namespace TarnNumberExtensions

namespace TarnStringExtensions {

bool ContainsExt(std::string_view a, std::string_view b) {
    // Order and repeats do not count: "cca" is contained in "abc".
    return std::all_of(b.begin(), b.end(), [&](char c) { return a.find(c) != std::string_view::npos; });
}

bool HasCharacter(std::string_view text) {
    // Tabs and line breaks count as characters here; an empty text gives false.
    return text.find_first_not_of(' ') != std::string_view::npos;
}

}  // namespace TarnStringExtensions

namespace TarnIListExtensions {

eng::Random& ShuffleGenerator() {
    // Created at the first call and returned by reference, so shuffles of all element types
    // advance the same sequence.
    static eng::Random g = eng::Random::from_clock();
    return g;
}

}  // namespace TarnIListExtensions

namespace TarnBoundsExtensions {

glm::vec3 RandomPointInBounds(const eng::Bounds& b, bool ignoreY) {
    const float x = b.center.x + eng::random::range_float(-b.extents.x, b.extents.x);
    const float z = b.center.z + eng::random::range_float(-b.extents.z, b.extents.z);
    // With ignoreY the third draw is skipped, so the engine's generator advances one step less.
    const float y = ignoreY ? b.center.y : b.center.y + eng::random::range_float(-b.extents.y, b.extents.y);
    return {x, y, z};
}

}  // namespace TarnBoundsExtensions

namespace TarnColliderExtensions {

namespace {
// Writes the box into the fields of whichever shape the collider is; a collider of another kind is
// left as it was.
void Fit(eng::Collider& col, const eng::Bounds& u) {
    // The boxes are in world space but the shape's centre is an offset from its object: a union
    // centred at (5, 1, 0) on an object at (4, 0, 0) gives (1, 1, 0).
    const glm::vec3 centre = u.center - col.transform().position();
    if (auto* s = dynamic_cast<eng::SphereCollider*>(&col)) {
        s->center = centre;
        // The largest half-size reaches the faces of the longest axis, not the corners: extents
        // (1, 2, 3) give radius 3.
        s->radius = std::max({u.extents.x, u.extents.y, u.extents.z});
    } else if (auto* b = dynamic_cast<eng::BoxCollider*>(&col)) {
        b->center = centre;
        b->size = u.size();
    } else if (auto* c = dynamic_cast<eng::CapsuleCollider*>(&col)) {
        c->center = centre;
        // The capsule is treated as upright: y gives its full height, the wider of x and z its
        // radius.
        c->height = u.size().y;
        c->radius = std::max(u.extents.x, u.extents.z);
    }
}

eng::Bounds Union(const std::vector<eng::Bounds>& boxes) {
    // Callers that must leave the collider alone for an empty list return before they get here.
    if (boxes.empty()) return {};
    // Starting from the first box, not a default one, keeps the default box's own centre out of
    // the union.
    eng::Bounds u = boxes.front();
    for (std::size_t i = 1; i < boxes.size(); ++i)
        u.encapsulate(boxes[i]);
    return u;
}

void AddShapes(eng::Collider& col, std::vector<eng::Bounds>& out) {
    // Every drawn thing: catalogue and model meshes as well as shapes.
    std::vector<eng::render::Renderer*> shapes;
    col.scene_object().get_components_in_children(shapes);
    for (auto* s : shapes)
        out.push_back(s->world_bounds());
}

void AddColliders(eng::Collider& col, std::vector<eng::Bounds>& out, bool includeSelf) {
    std::vector<eng::Collider*> colliders;
    col.scene_object().get_components_in_children(colliders);
    for (auto* c : colliders)
        if (includeSelf || c != &col) out.push_back(c->bounds());
}
}  // namespace

void AutosizeColliderToBounds(eng::Collider& col, const std::vector<eng::Bounds>& bounds) {
    if (bounds.empty()) return;
    Fit(col, Union(bounds));
}

void AutosizeCollider(eng::Collider& col) {
    std::vector<eng::Bounds> boxes;
    AddShapes(col, boxes);
    // The collider's present box is part of the union, so the union is never smaller than that
    // box.
    AddColliders(col, boxes, true);
    Fit(col, Union(boxes));
}

void AutosizeColliderOnlyMeshes(eng::Collider& col) {
    std::vector<eng::Bounds> boxes;
    AddShapes(col, boxes);
    Fit(col, Union(boxes));
}

void AutosizeColliderOnlyColliders(eng::Collider& col) {
    std::vector<eng::Bounds> boxes;
    // Leaving the collider itself out keeps its old size from influencing the new one.
    AddColliders(col, boxes, false);
    if (boxes.empty()) return;
    Fit(col, Union(boxes));
}

}  // namespace TarnColliderExtensions

namespace TarnVector2Extensions {

float RandomFloatMinMax(glm::vec2 minMax) {
    return eng::random::range_float(minMax.x, minMax.y);
}

glm::vec2 QuadraticFormula(glm::vec3 e) {
    const float a = e.x, b = e.y, c = e.z;
    const float disc = b * b - 4 * a * c;
    // Example with a root: (1, -3, 2) has the discriminant 9 - 8 = 1 and gives (2, 1). A
    // discriminant of zero gives the same root twice. The first component must not be 0, since
    // both roots divide by it.
    if (disc < 0) return glm::vec2(std::numeric_limits<float>::quiet_NaN());
    const float root = std::sqrt(disc);
    return {(root - b) / (2 * a), (-b - root) / (2 * a)};
}

}  // namespace TarnVector2Extensions

namespace TarnVector2IntExtensions {

int RandomFloatMinMax(glm::ivec2 minMax, bool maxInclusive) {
    // The engine's upper bound is exclusive, hence the + 1: (1, 6) gives 1 to 6 with maxInclusive,
    // otherwise 1 to 5.
    return eng::random::range_int(minMax.x, maxInclusive ? minMax.y + 1 : minMax.y);
}

}  // namespace TarnVector2IntExtensions

namespace TarnVector3Extensions {

glm::vec3 Clamp(glm::vec3 v, glm::vec3 min, glm::vec3 max) {
    // Works per component; min must not exceed max in any of them, or the result is undefined.
    return glm::clamp(v, min, max);
}

glm::vec3 RandomVector3(glm::vec3 min, glm::vec3 max) {
    const float x = eng::random::range_float(min.x, max.x);
    const float y = eng::random::range_float(min.y, max.y);
    const float z = eng::random::range_float(min.z, max.z);
    return {x, y, z};
}

}  // namespace TarnVector3Extensions
