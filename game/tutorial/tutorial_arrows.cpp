/*
 * Positions, turns and hides the arrows that guide the player. PathArrow does the drawing: every
 * frame it moves to its origin, turns towards its goal and stretches a line between the two.
 * ArrowCorner joins three of them into one route and hands the origin from leg to leg as triggers
 * are entered. TutorialPointingArrowListener takes its targets from StepTarget::OnStepStarted and
 * can follow changes of the controlled character. The remaining components attach a path arrow to
 * the herder and hide an arrow once its sheep queues.
 */
#include "game/tutorial/tutorial_arrows.h"

#include <array>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/fx/line_renderer.h"
#include "engine/spline/spline_follower.h"
#include "game/player_control_changer.h"
#include "game/spline_queue.h"
#include "game/tutorial/step_registers.h"
#include "game/woldkeep.h"
#include "resources/trigger_event_sender.h"

namespace Tarnwick::Woldkeep {

// TutorialPointingArrowListener ---------------------------------------------------------------

void TutorialPointingArrowListener::on_create() {
    // The event is static, so the StepTarget that started last decides where the arrow points.
    StepTarget::OnStepStarted.add(this, &TutorialPointingArrowListener::TargetStarted);
    // Read only here: setting `isPlayerArrow` after creation doesn't add the focus handlers.
    if (isPlayerArrow) {
        PlayerControlChanger::OnFocusChangedToHuman.add(this, &TutorialPointingArrowListener::ToHuman);
        PlayerControlChanger::OnFocusChangedToDog.add(this, &TutorialPointingArrowListener::ToDog);
    }
}

void TutorialPointingArrowListener::on_destroy() {
    StepTarget::OnStepStarted.remove(this, &TutorialPointingArrowListener::TargetStarted);
    // Removed without testing `isPlayerArrow`, so a change of that flag can't leave a handler
    // behind. It does require that removing a handler that was never added is harmless.
    PlayerControlChanger::OnFocusChangedToHuman.remove(this, &TutorialPointingArrowListener::ToHuman);
    PlayerControlChanger::OnFocusChangedToDog.remove(this, &TutorialPointingArrowListener::ToDog);
}

void TutorialPointingArrowListener::SetVisuals(bool shown) {
    // The visuals: the second child of the first child of the arrow.
    eng::SceneObject* arrow = childArrow.get();
    if (arrow == nullptr || arrow->transform().children().empty()) return;
    const auto& inner = arrow->transform().children().front()->children();
    if (inner.size() < 2) return;
    inner[1]->scene_object().set_active(shown);
}

// PathArrow -----------------------------------------------------------------------------------

void PathArrow::on_create() {
    if (!lineRenderer)
        lineRenderer = eng::Ref<eng::fx::LineRenderer>(scene_object().get_component<eng::fx::LineRenderer>());
    eng::fx::LineRenderer* line = lineRenderer.get();
    // Keeps the length set up on the line, taken from the z of its second point, or 1 when there
    // is no usable line. A z of 4 puts the initial target 4 units ahead, which gives on_frame a
    // goal before SetTarget is called.
    const float length = line != nullptr && line->position_count() >= 2 ? line->get_position(1).z : 1.0f;
    const glm::vec3 from = transform().position();
    SetPositions(from, from + transform().forward() * length);
}

void PathArrow::SetPositions(glm::vec3 from, glm::vec3 target) {
    myTarget = target;
    transform().set_position(from);
    glm::vec3 along = target - from;
    // Two nearly equal points give no direction to look in, so the previous rotation is kept.
    if (glm::length(along) > 1e-4f) transform().look_at(from + along, {0, 1, 0});
    if (eng::fx::LineRenderer* line = lineRenderer.get()) {
        // The points are local: once the object faces the target, the target lies straight along
        // local z. From (0,0,0) to (3,0,4) the line ends at z = 5. This matches the world distance
        // only while the object is unscaled.
        line->use_world_space = false;
        if (line->position_count() < 2) line->set_position_count(2);
        line->set_position(0, {0.0f, 0.1f, 0.0f});
        line->set_position(1, {0.0f, 0.1f, glm::length(along)});
    }
}

void PathArrow::on_frame() {
    if (eng::SceneObject* o = origin.get()) transform().set_position(o->transform().position());
    // `overrideTarget` wins over `myTarget`. SetPositions stores the goal in `myTarget`, so when
    // the override goes away the arrow keeps pointing at its last position.
    const glm::vec3 goal = overrideTarget ? overrideTarget->transform().position() : myTarget;
    SetPositions(transform().position(), goal);
}

void PathArrow::SetOrigin(eng::Transform* newOrigin) {
    origin = newOrigin != nullptr ? eng::Ref<eng::SceneObject>(&newOrigin->scene_object())
                                  : eng::Ref<eng::SceneObject>{};
    // Moves the arrow to its parent's position. With an origin set, the next frame moves it on to
    // that origin; with null it stays there and follows nothing.
    transform().set_local_position({0.0f, 0.0f, 0.0f});
}

void PathArrow::SetTarget(eng::Transform* target) {
    overrideTarget = target != nullptr ? eng::Ref<eng::SceneObject>(&target->scene_object())
                                       : eng::Ref<eng::SceneObject>{};
    // Applied at once so the line is right before the next frame. Null only clears the override
    // and leaves the last point as the goal.
    if (target != nullptr) SetTarget(target->position());
}

// A fixed point lasts only while `overrideTarget` is empty, because on_frame otherwise returns to
// the override.
void PathArrow::SetTarget(glm::vec3 target) {
    SetPositions(transform().position(), target);
}

// ArrowCorner ---------------------------------------------------------------------------------

void ArrowCorner::on_create() {
    if (auto* t = enterTrigger.get())
        enterSubscribed_ = enterTrigger, t->OnEnter.add(this, &ArrowCorner::Entered);
    // Also uses OnEnter: the exit is a second trigger that is entered, not the act of leaving the
    // first one.
    if (auto* t = exitTrigger.get())
        exitSubscribed_ = exitTrigger, t->OnEnter.add(this, &ArrowCorner::Exited);
}

void ArrowCorner::on_destroy() {
    if (auto* t = enterSubscribed_.get()) t->OnEnter.remove(this, &ArrowCorner::Entered);
    if (auto* t = exitSubscribed_.get()) t->OnEnter.remove(this, &ArrowCorner::Exited);
    enterSubscribed_ = exitSubscribed_ = {};
}

void ArrowCorner::SetOrigin(eng::Transform* t) {
    origin = t != nullptr ? eng::Ref<eng::SceneObject>(&t->scene_object()) : eng::Ref<eng::SceneObject>{};
    // The origin concerns only the first leg and the target only the last; the middle leg gets its
    // origin in Entered.
    if (PathArrow* a = enterArrow.get()) a->SetOrigin(t);
}

void ArrowCorner::SetTarget(eng::Transform* t) {
    target = t != nullptr ? eng::Ref<eng::SceneObject>(&t->scene_object()) : eng::Ref<eng::SceneObject>{};
    if (PathArrow* a = exitArrow.get()) a->SetTarget(t);
}

void ArrowCorner::Entered(eng::Collider& other) {
    if (PathArrow* a = enterArrow.get()) a->scene_object().set_active(false);
    // The middle leg now starts from whatever entered and follows it, since PathArrow rereads its
    // origin each frame.
    if (PathArrow* a = middleArrow.get()) a->SetOrigin(&other.scene_object().transform());
    // Switching off the trigger's object keeps a second entry from repeating the handover.
    if (auto* t = enterTrigger.get()) t->scene_object().set_active(false);
}

void ArrowCorner::Exited(eng::Collider& other) {
    if (PathArrow* a = middleArrow.get()) a->scene_object().set_active(false);
    // The last leg takes over in the same way, still aimed at the target given through SetTarget.
    if (PathArrow* a = exitArrow.get()) a->SetOrigin(&other.scene_object().transform());
    if (auto* t = exitTrigger.get()) t->scene_object().set_active(false);
}

// ArrowOriginSetterToWoldkeep -----------------------------------------------------------------

void ArrowOriginSetterToWoldkeep::on_create() {
    Woldkeep* herder = eng::World::current().find_first<Woldkeep>();
    // One lookup is enough, as the arrow follows the herder from then on. Without a herder it
    // keeps its configured origin.
    if (herder != nullptr && arrow) arrow->SetOrigin(&herder->transform());
}

// SpecialSheepArrowDisabler -------------------------------------------------------------------

void SpecialSheepArrowDisabler::on_create() {
    // A follower set in the data is kept. Otherwise the search starts at the parent, and an object
    // without one stays unlinked.
    if (!splineController)
        if (eng::Transform* parent = transform().parent())
            splineController = eng::Ref<eng::SplineFollower>(
                parent->scene_object().get_component_in_parent<eng::SplineFollower>());
}

void SpecialSheepArrowDisabler::on_start() {
    SplineQueue::OnAnyUnitEntered.add(this, &SpecialSheepArrowDisabler::Entered);
}

void SpecialSheepArrowDisabler::on_destroy() {
    SplineQueue::OnAnyUnitEntered.remove(this, &SpecialSheepArrowDisabler::Entered);
}

void SpecialSheepArrowDisabler::Entered(eng::SplineFollower* unit) {
    // The event covers all queues, so the pointer picks out this sheep. The null test matters: an
    // empty `splineController` would otherwise equal a null unit and hide the arrow.
    if (unit != nullptr && unit == splineController.get()) scene_object().set_active(false);
}

}  // namespace Tarnwick::Woldkeep

using namespace Tarnwick::Woldkeep;

// The names follow the enum values in order: woldkeep is 0, dog is 1.
WK_ENUM_NAMES(TutorialPointingArrowListener::playerTypes, "woldkeep", "dog");
WK_COMPONENT(TutorialPointingArrowListener, "Tarnwick.Woldkeep.TutorialPointingArrowListener") {
    f.base<Tarnwick::Tutorials::TutorialPointingArrow>();
    f.field("isPlayerArrow", &TutorialPointingArrowListener::isPlayerArrow);
    f.field("playerType", &TutorialPointingArrowListener::playerType);
}
// `myTarget` is not registered; on_create works it out from the line.
WK_COMPONENT(PathArrow, "Tarnwick.Woldkeep.PathArrow") {
    f.field("lineRenderer", &PathArrow::lineRenderer);
    f.field("overrideTarget", &PathArrow::overrideTarget);
    f.field("origin", &PathArrow::origin);
}
WK_COMPONENT(ArrowCorner, "Tarnwick.Woldkeep.ArrowCorner") {
    f.field("origin", &ArrowCorner::origin);
    f.field("target", &ArrowCorner::target);
    f.field("enterPosition", &ArrowCorner::enterPosition);
    f.field("exitPosition", &ArrowCorner::exitPosition);
    f.field("enterTrigger", &ArrowCorner::enterTrigger);
    f.field("exitTrigger", &ArrowCorner::exitTrigger);
    f.field("enterArrow", &ArrowCorner::enterArrow);
    f.field("middleArrow", &ArrowCorner::middleArrow);
    f.field("exitArrow", &ArrowCorner::exitArrow);
}
WK_COMPONENT(ArrowOriginSetterToWoldkeep, "Tarnwick.Woldkeep.ArrowOriginSetterToWoldkeep") {
    f.field("arrow", &ArrowOriginSetterToWoldkeep::arrow);
}
WK_COMPONENT(SpecialSheepArrowDisabler, "Tarnwick.Woldkeep.SpecialSheepArrowDisabler") {
    f.field("splineController", &SpecialSheepArrowDisabler::splineController);
}
