/*
 * Walks up through an object's ancestors, turns each active mask's corners into a screen box and
 * intersects the boxes. The object's own mask does not clip the object itself.
 */
#include "engine/ui/rect_mask.h"

#include <algorithm>
#include <limits>

#include "engine/data/fields.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_conversions.h"
#include "engine/ui/rect_transform.h"

namespace eng::ui {

std::optional<ScreenBox> mask_clip(const SceneObject& object, const render::Camera* camera) {
    std::optional<ScreenBox> clip;
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        SceneObject& o = t->scene_object();
        const auto* mask = o.get_component<RectMask>();
        auto* rt = o.get_component<RectTransform>();
        if (!mask || !mask->is_active_and_enabled() || !rt) continue;
        // Starts inside out, so the first corner sets both min and max.
        ScreenBox box{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
        bool visible = true;
        for (const glm::vec3& c : rt->world_corners()) {
            const glm::vec3 s = world_to_screen_point(camera, c);
            // One corner at or behind the camera empties the whole box. Overlay points come with z
            // = 1 and pass.
            visible = visible && s.z > 0.0f;
            box.min = glm::min(box.min, glm::vec2(s));
            box.max = glm::max(box.max, glm::vec2(s));
        }
        if (!visible) box = {};
        // The maximum is raised to at least the minimum, so boxes that do not meet give an empty
        // box, not an inverted one: 0..10 and 20..30 become 20..20, which contains no point.
        clip = clip ? ScreenBox{glm::max(clip->min, box.min), glm::max(glm::min(clip->max, box.max), glm::max(clip->min, box.min))}
                    : box;
        if (o.get_component<Canvas>() && o.get_component<Canvas>()->is_root()) break;
    }
    return clip;
}

}  // namespace eng::ui

WK_COMPONENT(eng::ui::RectMask, "Engine.UI.RectMask") {}
