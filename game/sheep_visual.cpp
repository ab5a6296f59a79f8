/*
 * Watches a sheep's fleece and fires an animator trigger when it turns empty or stops being empty.
 * `hasWool` holds the last state shown, so changes that keep the fleece on the same side of empty
 * fire nothing.
 */
#include "game/sheep_visual.h"

#include "engine/anim/animator.h"
#include "engine/data/fields.h"
#include "engine/event/method_registry.h"
#include "engine/render/renderer.h"
#include "resources/resource_holder.h"

namespace Tarnwick::Woldkeep {

using ForgewellFramework::ResourceHolder;

void SheepVisual::on_create() {
    if (!holder) holder = scene_object().get_component_in_children<ResourceHolder>();
    if (!animator) animator = scene_object().get_component_in_children<eng::anim::Animator>();
    if (ResourceHolder* h = holder.get()) {
        h->OnCurrentResourcesChanged.add(this, &SheepVisual::HandleResourcesChanged);
        // Remembered apart from `holder`, so that on_destroy unsubscribes from the same object
        // even if `holder` has been set to another since.
        subscribedHolder_ = h;
    }
}

void SheepVisual::on_destroy() {
    if (ResourceHolder* h = subscribedHolder_.get())
        h->OnCurrentResourcesChanged.remove(this, &SheepVisual::HandleResourcesChanged);
    subscribedHolder_.reset();
}

void SheepVisual::Scare() { SetTrigger("Scare"); }

void SheepVisual::HandleResourcesChanged(ResourceHolder* changed) {
    ResourceHolder* h = changed ? changed : holder.get();
    if (h == nullptr) return;
    // With amounts going 3, 2, 0, 1 and `hasWool` true at first, 2 fires nothing, 0 fires
    // "Decreasing" and 1 fires "Increasing". The flag flips even when there is no animator.
    const bool empty = h->CurrentResources().IsEmpty();
    if (empty && hasWool) {
        SetTrigger("Decreasing");
        hasWool = false;
    } else if (!empty && !hasWool) {
        SetTrigger("Increasing");
        hasWool = true;
    }
}

void SheepVisual::SetTrigger(const char* trigger) {
    if (eng::anim::Animator* a = animator.get()) a->set_trigger(trigger);
}

}  // namespace Tarnwick::Woldkeep

using Tarnwick::Woldkeep::SheepVisual;
WK_COMPONENT(SheepVisual, "Tarnwick.Woldkeep.SheepVisual") {
    f.field("skinnedMesh", &SheepVisual::skinnedMesh);
    f.field("holder", &SheepVisual::holder);
    f.field("animator", &SheepVisual::animator);
    f.field("hasWool", &SheepVisual::hasWool);
}
WK_EXPOSE(SheepVisual, Scare);
