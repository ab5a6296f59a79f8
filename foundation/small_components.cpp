/*
 * Small helpers that find what they need on their own object or by a camera tag, and leave out a
 * step whose canvas, label or button is missing. Billboard works every frame; the others act at
 * lifecycle steps, and the cursor helper passes UI input on through static events that carry no
 * sender.
 */
#include "foundation/small_components.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/platform/app_info.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"

namespace Tarnwick::Utils {
namespace {
// Null both when no object has the tag and when the tagged object has no camera, so callers must
// accept null.
eng::render::Camera* TaggedCamera(std::string_view tag) {
    eng::SceneObject* o = eng::World::current().find_with_tag(tag);
    return o ? o->get_component<eng::render::Camera>() : nullptr;
}
}  // namespace

void Billboard::on_start() {
    mainCamera = TaggedCamera("MainCamera");
}

void Billboard::on_frame() {
    // The camera is looked up once, in on_start; if it is missing or later destroyed, the object
    // keeps its last orientation. A camera looking along (0, 0, 1) gives the object the forward
    // (0, 0, -1).
    if (const eng::render::Camera* camera = mainCamera.get())
        transform().set_forward(-camera->transform().forward());
}

void WorldSpaceHelper::on_create() {
    // Without a tagged camera this stores null, replacing whatever camera the canvas had.
    if (auto* canvas = scene_object().get_component<eng::ui::Canvas>())
        canvas->camera = TaggedCamera("CanvasCamera");
}

void GetBundleVersion::on_enable() {
    if (auto* label = scene_object().get_component<eng::ui::TextLabel>())
        label->text = std::string(eng::app_info::version());
}

void CursorChangerTarget::on_create() {
    // Only UI objects get pointer listeners, and an EventTrigger already present is reused. The
    // lambdas capture nothing, so they hold no pointer to this component.
    if (scene_object().get_component<eng::ui::RectTransform>() != nullptr) {
        auto* trigger = scene_object().get_component<eng::ui::EventTrigger>();
        if (trigger == nullptr) trigger = &scene_object().add_component<eng::ui::EventTrigger>();
        trigger->add_listener(eng::ui::TriggerType::pointer_enter,
                              [](const auto&) { OnMouseEnterAction.raise(); });
        trigger->add_listener(eng::ui::TriggerType::pointer_exit,
                              [](const auto&) { OnMouseExitAction.raise(); });
    }
    // This flag is read once, so changing it after creation neither adds nor removes the click
    // listener; changeCursorWhenDisabled is read at each disabling.
    if (changeCursorAfterClick)
        if (auto* button = scene_object().get_component<eng::ui::Button>())
            button->on_click.add_listener([] { OnClickButton.raise(); });
}

void CursorChangerTarget::on_disable() {
    if (changeCursorWhenDisabled) DisabledAction.raise();
}

}  // namespace Tarnwick::Utils

using namespace Tarnwick::Utils;
WK_COMPONENT(Billboard, "Tarnwick.Utils.Billboard") {}
WK_COMPONENT(WorldSpaceHelper, "Tarnwick.Utils.WorldSpaceHelper") {}
WK_COMPONENT(GetBundleVersion, "Tarnwick.Utils.GetBundleVersion") {}
WK_COMPONENT(CursorChangerTarget, "Tarnwick.Utils.CursorChangerTarget") {
    f.field("changeCursorAfterClick", &CursorChangerTarget::changeCursorAfterClick);
    f.field("changeCursorWhenDisabled", &CursorChangerTarget::changeCursorWhenDisabled);
}
