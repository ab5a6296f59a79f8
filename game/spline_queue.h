#pragma once
/// A queue of units (scene objects with a spline follower) along one spline: candidates are
/// admitted one at a time, held at evenly spaced slots (slot 0 at the end of the spline), and the
/// front one leaves at the end. A departed unit keeps its slot until it is 2.0 units away from
/// where it left, so the others do not walk into it.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/event.h"
#include "engine/routine/routine.h"

namespace eng {
class SplineFollower;
class SplinePath;
}  // namespace eng
namespace eng::render {
class ShapeRenderer;
}

namespace Tarnwick::Woldkeep {

class SplineQueue : public eng::Component {
public:
    /// A unit entered any queue.
    inline static eng::StaticEvent<eng::SplineFollower*> OnAnyUnitEntered;
    /// A unit entered this queue.
    eng::Event<eng::SplineFollower*> OnUnitEntered;
    /// A unit left this queue at the spline's end.
    eng::Event<eng::SplineFollower*> OnUnitReachedEnd;

    /// How far a departed unit must be from where it left before its slot is freed.
    static constexpr float DepartureDistance = 2.0f;

    // Authored.
    float moveSpeed = 2.0f;
    float distanceBetweenUnits = 1.5f;
    float cooldownForCheckingLastPosition = 0.2f;
    eng::Ref<eng::SplinePath> spline;
    /// A box whose world bounds cover the queue's ground.
    eng::Ref<eng::render::ShapeRenderer> boundsToDetectSheep;

    // Run-time.
    /// Every unit known: admitted ones and candidates, rotated as candidates are tried.
    std::vector<eng::Ref<eng::SplineFollower>> allUnits;
    /// Admitted units, front first.
    std::vector<eng::Ref<eng::SplineFollower>> unitsInQueue;
    /// Hold position of each slot along the spline, slot 0 at the front.
    std::vector<float> positions;
    int capacity = 0;
    bool initialized = false;

    eng::render::ShapeRenderer* Bounds() const;

    /// Computes the slots once (nothing for a spline of length about 0).
    void Initialize();
    /// Adds the object's spline follower as a candidate (an error when it has none).
    void AddUnit(eng::SceneObject* transform);
    /// Adds a candidate unless known, listening for its arrival at the end.
    void AddUnit(eng::SplineFollower* unit);
    /// Forgets the unit and removes every listener of its end event.
    void RemoveUnit(eng::SplineFollower* unit);
    /// Forgets the object's follower if it is a candidate not yet admitted; true when it was.
    bool RemoveUnitIfNotInQueue(eng::SceneObject* transform);
    /// Detaches the unit from the spline; its slot is freed once it is 2.0 units away.
    void RemoveUnitBindToSpline(eng::SceneObject* transform);
    void RemoveUnitBindToSpline(eng::SplineFollower* unit);
    /// Hands every unit to `other`: admitted ones appear at once on its slots, in order, paused.
    void TransferTo(SplineQueue* other);
    /// Admits the unit at `position` along the spline (nothing when already admitted).
    void PositionInQueue(eng::SplineFollower* unit, float position);

    /// Whether the unit is admitted, and whether it has left the spline and waits to be away.
    bool IsAdmitted(const eng::SplineFollower* unit) const;
    bool IsDeparted(const eng::SplineFollower* unit) const;
    /// The object's spline follower is a unit of this queue (a candidate, admitted or departing).
    bool Knows(const eng::SceneObject* transform) const;

    void on_start() override;
    void on_frame() override;
    void on_disable() override;

private:
    struct Departure {
        eng::Ref<eng::SplineFollower> unit;
        glm::vec3 point{0.0f};
    };
    void HandleUnitReachedEnd(eng::SplineFollower& unit);
    void StartWaitingForDeparture(eng::SplineFollower* unit, glm::vec3 point);
    eng::Routine WaitUntilAway(eng::Ref<eng::SplineFollower> unit, glm::vec3 point);
    void Forget(const eng::SplineFollower* unit);
    void DropDestroyedUnits();
    static bool IsDepartedIn(const std::vector<Departure>& list, const eng::SplineFollower* unit);

    /// Units detached from the spline that still hold their slot.
    std::vector<Departure> departures_;
};

}  // namespace Tarnwick::Woldkeep
