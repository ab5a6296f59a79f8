#include "app/autoplay/herding.h"

#include <limits>

#include "app/autoplay/farm_rules.h"
#include "app/autoplay/flat_geometry.h"
#include "app/autoplay/path_walker.h"
#include "engine/physics/collider.h"
#include "game/sheep.h"

namespace app::autoplay {

using Tarnwick::Woldkeep::Sheep;

Sheep* QuickestSheep(const FarmView& view, glm::vec3 herder, glm::vec3 penCentre, const eng::Component* shunned) {
    Sheep* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Sheep* s : view.sheep) {
        if (!Herdable(*s) || s == shunned) continue;
        const glm::vec3 at = s->transform().position();
        const float score = FlatDistance(herder, at) + 1.5f * FlatDistance(at, penCentre);
        if (score < bestScore) bestScore = score, best = s;
    }
    return best;
}

glm::vec2 HerdDirection(const Sheep& sheep, glm::vec3 h, const eng::Collider& pen, PathWalker& walker) {
    const glm::vec3 s = sheep.transform().position();
    const glm::vec2 away = Unit(Flat(s - pen.bounds().center));
    const float r = AwarenessRadius(sheep);
    const glm::vec2 rel = Flat(h - s);
    const float d = glm::length(rel);
    const glm::vec2 fromSheep = Unit(rel, away);
    // Too close on the pen's side: circle round the sheep, out of its reach, to its far side.
    if (d < r + 0.8f && glm::dot(fromSheep, away) < 0.6f) {
        const float turn = (fromSheep.x * away.y - fromSheep.y * away.x) > 0 ? -0.8f : 0.8f;
        const glm::vec2 point = Flat(s) + Rotate(fromSheep, turn) * (r + 1.0f);
        return Unit(point - Flat(h));
    }
    const glm::vec3 behind = s + glm::vec3(away.x, 0, away.y) * (0.6f * r);
    if (FlatDistance(h, behind) > 1.2f) return walker.Toward(h, behind, 0.3f);
    // Behind it: press on towards the pen, steering back onto the line through the sheep.
    return Unit(Unit(Flat(s) - Flat(h)) * 0.6f - away * 0.4f) * 0.85f;
}

}  // namespace app::autoplay
