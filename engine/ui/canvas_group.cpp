/*
 * Combines the canvas groups that act on an object by walking from it towards the top of the tree.
 * The result starts as fully opaque, interactable and blocking, and a group can only lower it:
 * nested alphas of 0.5 and 0.5 give 0.25.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <vector>

#include "engine/data/fields.h"

namespace eng::ui {

GroupEffect group_effect(const SceneObject& object) {
    GroupEffect e;
    std::vector<CanvasGroup*> groups;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        groups.clear();
        t->scene_object().get_components(groups);
        bool stop = false;
        for (const CanvasGroup* g : groups) {
            if (!g->is_active_and_enabled()) continue;
            e.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            e.interactable = e.interactable && g->interactable;
            e.blocks_raycasts = e.blocks_raycasts && g->blocks_raycasts;
            // Only noted here, so that the other groups on the same object still count, whatever
            // their order.
            stop = stop || g->ignore_parent_groups;
        }
        if (stop) break;
    }
    return e;
}

}  // namespace eng::ui

WK_COMPONENT(eng::ui::CanvasGroup, "Engine.UI.CanvasGroup") {
    f.field("alpha", &eng::ui::CanvasGroup::alpha);
    f.field("interactable", &eng::ui::CanvasGroup::interactable);
    f.field("blocksRaycasts", &eng::ui::CanvasGroup::blocks_raycasts);
    f.field("ignoreParentGroups", &eng::ui::CanvasGroup::ignore_parent_groups);
}
