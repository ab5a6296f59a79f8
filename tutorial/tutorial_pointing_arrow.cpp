/*
 * Turns its own object towards the target in every late frame and shows or hides the child arrow
 * by distance. SetTarget and RemoveTarget switch the arrow at once; while a target exists, the
 * next PointTowardsTarget decides its visibility again.
 */
#include "tutorial/tutorial_pointing_arrow.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/data/fields.h"

namespace Tarnwick::Tutorials {

void TutorialPointingArrow::CheckForTarget() {
    if (eng::SceneObject* arrow = childArrow.get()) arrow->set_active(static_cast<bool>(target));
}

void TutorialPointingArrow::PointTowardsTarget() {
    eng::SceneObject* o = target.get();
    // Nothing is hidden here: CheckForTarget does it at the start and RemoveTarget later.
    if (o == nullptr) return;
    eng::Transform* t = &o->transform();
    direction = t->position() - transform().position();
    // Measured before the height is dropped, so a target 4 units straight above still shows the
    // arrow at the default limit of 3.
    if (glm::length(direction) < hideBelowDistance) {
        DisableArrow();
        return;
    }
    EnableArrow();
    direction.y = 0.0f;
    // A target straight above or below leaves a zero vector, which gives no heading, so the
    // rotation is kept.
    if (glm::length(direction) > 0.0f) transform().look_at(transform().position() + direction, {0, 1, 0});
}

void TutorialPointingArrow::DisableArrow() {
    if (eng::SceneObject* arrow = childArrow.get()) arrow->set_active(false);
}

void TutorialPointingArrow::EnableArrow() {
    if (eng::SceneObject* arrow = childArrow.get()) arrow->set_active(true);
}

void TutorialPointingArrow::SetTarget(eng::Transform* newTarget) {
    target = newTarget != nullptr ? eng::Ref<eng::SceneObject>(&newTarget->scene_object())
                                  : eng::Ref<eng::SceneObject>{};
    EnableArrow();
}

void TutorialPointingArrow::RemoveTarget() {
    target = {};
    DisableArrow();
}

}  // namespace Tarnwick::Tutorials

using Tarnwick::Tutorials::TutorialPointingArrow;
WK_COMPONENT(TutorialPointingArrow, "Tarnwick.Tutorials.TutorialPointingArrow") {
    f.field("hideBelowDistance", &TutorialPointingArrow::hideBelowDistance);
    f.field("childArrow", &TutorialPointingArrow::childArrow);
    f.field("target", &TutorialPointingArrow::target);
}
