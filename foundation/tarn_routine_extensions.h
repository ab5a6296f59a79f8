#pragma once
/// Timed routines on scene objects, transforms and text labels: a light wait, smooth moves,
/// turns and scalings (smoothstep over a duration, game time), and a label counting from one
/// value to another. Start them on a host: `host.start_routine(TarnTransformExtensions::
/// SmoothMovement(t, target, 0.5f))`. A routine whose object is gone ends silently.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/routine/routine.h"

namespace eng {
class SceneObject;
class Transform;
namespace ui {
class TextLabel;
}
}  // namespace eng

namespace TarnSceneObjectExtensions {
/// Suspends one frame at a time until the game time reaches the start + |seconds|.
eng::Routine WaitForSecondsLite(eng::SceneObject& obj, float seconds);
/// Always false at run time: no object is a template while the game plays.
inline bool IsTemplate(const eng::SceneObject&) {
    return false;
}
}  // namespace TarnSceneObjectExtensions

namespace TarnTransformExtensions {
eng::Routine SmoothRotation(eng::Transform& t, glm::quat rotation, float duration);
eng::Routine SmoothMovement(eng::Transform& t, glm::vec3 position, float duration);
eng::Routine SmoothFollow(eng::Transform& t, eng::Transform& followTarget, float duration);
eng::Routine SmoothMovementAndLocalScale(eng::Transform& t, glm::vec3 position, glm::vec3 localScale,
                                         float duration);
eng::Routine SmoothMovementAndRotation(eng::Transform& t, glm::vec3 position, glm::quat rotation,
                                       float duration);
eng::Routine SmoothLocalScale(eng::Transform& t, glm::vec3 localScale, float duration);
eng::Routine SmoothLocalMovement(eng::Transform& t, glm::vec3 position, float duration);
}  // namespace TarnTransformExtensions

namespace TarnTextLabelExtensions {
/// Shows the nearest whole number between the two values every frame for `duration`, then the new one.
eng::Routine AnimateValueChange(eng::ui::TextLabel& text, int oldValue, int newValue, float duration);
}  // namespace TarnTextLabelExtensions
