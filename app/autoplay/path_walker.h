#pragma once
// The herder's legs: a direction towards a point, around obstacles on the navigation mesh, and a
// watch that makes a herder who does not move while steering sidestep for a moment.
#include <glm/glm.hpp>

namespace app::autoplay {

class PathWalker {
public:
    /// The direction from `here` towards `goal`, around obstacles on the navigation mesh where it
    /// covers both ends (the path is found again when the goal moves or a second passes); its
    /// length is the speed, slowing on the last unit of the way; zero once within `arrive`.
    glm::vec2 Toward(glm::vec3 here, glm::vec3 goal, float arrive);

private:
    glm::vec3 pathGoal_{1e9f};
    glm::vec3 corners_[16]{};
    int cornerCount_ = 0;
    int nextCorner_ = 0;
    double pathTime_ = -1;
};

class StuckWatch {
public:
    /// `wanted` as it is, or, when the herder at `here` has not moved for a while though it was
    /// steered, a short sidestep (alternating sides) across it. A stop resets the watch.
    glm::vec2 Adjust(glm::vec3 here, glm::vec2 wanted);

private:
    glm::vec3 watchPosition_{0.0f};
    double watchTime_ = 0;
    double sidestepUntil_ = 0;
    float sidestepSign_ = 1.0f;
};

}  // namespace app::autoplay
