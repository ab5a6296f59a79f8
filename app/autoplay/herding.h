#pragma once
// Herding: which sheep to bring in next, and how to walk so that it runs towards the pen.
#include <glm/glm.hpp>

#include "app/autoplay/farm_view.h"

namespace eng {
class Collider;
class Component;
}  // namespace eng

namespace app::autoplay {

class PathWalker;

/// The herdable sheep quickest to bring in from `herder` to the pen at `penCentre` (near the
/// herder and near the pen), leaving `shunned` alone; null when there is none.
Tarnwick::Woldkeep::Sheep* QuickestSheep(const FarmView& view, glm::vec3 herder, glm::vec3 penCentre,
                                         const eng::Component* shunned);

/// The steering that drives `sheep` into `pen`: round the sheep, out of its reach, to its side
/// away from the pen, then on towards the pen behind it.
glm::vec2 HerdDirection(const Tarnwick::Woldkeep::Sheep& sheep, glm::vec3 herder, const eng::Collider& pen,
                        PathWalker& walker);

}  // namespace app::autoplay
