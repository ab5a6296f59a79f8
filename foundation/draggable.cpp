/*
 * Moves an object with the first touch or the mouse. `Drag` stores the offset and sets the active
 * flag; the frame callback then adds that offset to the pointer until nothing is held, and
 * `MoveTo` applies the result either to the world position or to the anchored position.
 */
#include "foundation/draggable.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/data/fields.h"
#include "engine/input/devices.h"
#include "engine/input/mouse.h"
#include "engine/input/touchscreen.h"
#include "engine/ui/rect_transform.h"

namespace Tarnwick::Utils {

void Draggable::Drag() {
    const glm::vec3 p = transform().position();
    const auto touches = eng::input::touchscreen().touches();
    if (!touches.empty()) {
        const glm::vec2 touch = touches.front().position;
        // The pointer has no depth, so z keeps the object's own: position (300, 200, 5) and touch
        // (280, 190) store (20, 10, 5), and a touch at (290, 190) then targets (310, 200, 5).
        dragOffset = {p.x - touch.x, p.y - touch.y, p.z};
    } else {
        dragOffset = p - glm::vec3(eng::input::mouse().position(), 0.0f);
    }
    dragIsActive = true;
}

void Draggable::on_frame() {
    if (!dragIsActive) return;
    const auto touches = eng::input::touchscreen().touches();
    const eng::input::Mouse& mouse = eng::input::mouse();
    if (!mouse.held(eng::input::MouseButton::left) && touches.empty()) {
        dragIsActive = false;
        return;
    }
    const glm::vec2 pointer = touches.empty() ? mouse.position() : touches.front().position;
    MoveTo(glm::vec3(pointer, 0.0f) + dragOffset);
}

void Draggable::MoveTo(glm::vec3 target) {
    auto* rect = scene_object().get_component<eng::ui::RectTransform>();
    eng::ui::RectTransform* parent = rect ? rect->parent_rect() : nullptr;
    if (parent == nullptr) {
        transform().set_position(target);
        return;
    }
    // The layout places a UI object from its anchored position: move that, in the parent's units.
    rect->refresh();
    const glm::vec3 world_delta = target - transform().position();
    // The zero w leaves the parent's translation out, since this is a distance and not a point.
    // Under an unrotated parent scaled by 2, a world step of 10 becomes 5.
    const glm::vec3 local_delta =
        glm::vec3(parent->transform().world_to_local() * glm::vec4(world_delta, 0.0f));
    rect->anchored_position += glm::vec2(local_delta);
    rect->refresh();
}

}  // namespace Tarnwick::Utils

WK_COMPONENT(Tarnwick::Utils::Draggable, "Tarnwick.Utils.Draggable") {
    f.field("dragIsActive", &Tarnwick::Utils::Draggable::dragIsActive);
    f.field("dragOffset", &Tarnwick::Utils::Draggable::dragOffset);
}
WK_EXPOSE(Tarnwick::Utils::Draggable, Drag);
WK_COMPONENT(Tarnwick::ForgewellFramework::DebugOptions::Draggable,
             "Tarnwick.ForgewellFramework.DebugOptions.Draggable") {
    // Adds no fields of its own and refers to the base type's registration.
    f.base<Tarnwick::Utils::Draggable>();
}
WK_COMPONENT(Tarnwick::Utils::NoDragScrollRect, "Tarnwick.Utils.NoDragScrollRect") {
    f.base<eng::ui::ScrollRect>();
}
