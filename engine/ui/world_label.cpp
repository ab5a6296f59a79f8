/*
 * Works out the world point a label hangs on and whether that anchor still exists.
 */
#include "engine/ui/world_label.h"

#include "engine/data/fields.h"

namespace eng::ui {

glm::vec3 WorldLabel::world_position() const {
    // A target that was set but is gone also falls back to the label's own object, so callers need
    // has_anchor to tell the cases apart.
    const SceneObject* followed = target ? target.get() : &scene_object();
    return followed->transform().position() + offset;
}

// Generation 0 marks a target that was not set, where the own object is the anchor.
bool WorldLabel::has_anchor() const { return target || target.handle().generation == 0; }

}  // namespace eng::ui

WK_COMPONENT(eng::ui::WorldLabel, "Engine.UI.WorldLabel") {
    f.field("target", &eng::ui::WorldLabel::target);
    f.field("offset", &eng::ui::WorldLabel::offset);
    f.field("text", &eng::ui::WorldLabel::text);
    f.field("colour", &eng::ui::WorldLabel::colour);
    f.field("background", &eng::ui::WorldLabel::background);
    f.field("size", &eng::ui::WorldLabel::size);
    f.field("minSize", &eng::ui::WorldLabel::min_size);
    f.field("maxSize", &eng::ui::WorldLabel::max_size);
    f.field("priority", &eng::ui::WorldLabel::priority);
    f.field("bold", &eng::ui::WorldLabel::bold);
}
