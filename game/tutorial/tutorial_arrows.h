#pragma once
/// What points the player at the current step's target.
///   TutorialPointingArrowListener  a pointing arrow that turns to every `StepTarget` whose step
///                                  starts; a player arrow shows only for the character in control
///   PathArrow                      a line on the ground from an origin to a target (line renderer)
///   ArrowCorner                    a path with one corner: three path arrows, each taken over by the
///                                  player as he passes the corner's triggers
///   ArrowOriginSetterToWoldkeep    starts a path arrow at the herder
///   SpecialSheepArrowDisabler      an arrow over one sheep, gone once that sheep enters a queue
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "tutorial/tutorial_pointing_arrow.h"

namespace eng {
class Collider;
class SplineFollower;
class Transform;
}  // namespace eng
namespace eng::fx {
class LineRenderer;
}
namespace Tarnwick::ForgewellFramework {
class TriggerEventSender;
}

namespace Tarnwick::Woldkeep {

class TutorialPointingArrowListener : public Tutorials::TutorialPointingArrow {
  public:
    enum class playerTypes : int { woldkeep = 0, dog = 1 };
    bool isPlayerArrow = false;
    playerTypes playerType = playerTypes::woldkeep;

    void on_create() override;
    void on_destroy() override;

  private:
    void TargetStarted(eng::Transform* t) { SetTarget(t); }
    void ToHuman() { SetVisuals(playerType == playerTypes::woldkeep); }
    void ToDog() { SetVisuals(playerType == playerTypes::dog); }
    void SetVisuals(bool shown);
};

class PathArrow : public eng::Component {
  public:
    eng::Ref<eng::fx::LineRenderer> lineRenderer;
    eng::Ref<eng::SceneObject> overrideTarget;
    eng::Ref<eng::SceneObject> origin;
    glm::vec3 myTarget{0.0f};

    void on_create() override;
    void on_frame() override;
    void SetTarget(glm::vec3 target);
    void SetTarget(eng::Transform* target);
    void SetOrigin(eng::Transform* newOrigin);
    void SetPositions(glm::vec3 from, glm::vec3 target);
};

class ArrowCorner : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> origin, target, enterPosition, exitPosition;
    eng::Ref<ForgewellFramework::TriggerEventSender> enterTrigger, exitTrigger;
    eng::Ref<PathArrow> enterArrow, middleArrow, exitArrow;

    void on_create() override;
    void on_destroy() override;
    void SetOrigin(eng::Transform* t);
    void SetTarget(eng::Transform* t);

  private:
    void Entered(eng::Collider& other);
    void Exited(eng::Collider& other);
    eng::Ref<ForgewellFramework::TriggerEventSender> enterSubscribed_, exitSubscribed_;
};

class ArrowOriginSetterToWoldkeep : public eng::Component {
  public:
    eng::Ref<PathArrow> arrow;
    void on_create() override;
};

class SpecialSheepArrowDisabler : public eng::Component {
  public:
    eng::Ref<eng::SplineFollower> splineController;
    void on_create() override;
    void on_start() override;
    void on_destroy() override;

  private:
    void Entered(eng::SplineFollower* unit);
};

}  // namespace Tarnwick::Woldkeep
