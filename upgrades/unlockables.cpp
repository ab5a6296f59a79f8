/*
 * Switches sets of scene objects on or off for a locked or unlocked state, and registers the three
 * unlockable components with their authored fields and callable methods. The two components that
 * hold objects share one helper that applies a flag to a whole list. No lock state is stored, so
 * repeating a call just applies the same flags again.
 */
#include "upgrades/unlockables.h"

#include "engine/data/bound_event_codec.h"
#include "engine/data/fields.h"
#include "engine/event/method_registry.h"

namespace Tarnwick::Upgrades {
namespace {

// Empty references are skipped, so the rest of the list is still switched.
void SetAllActive(const std::vector<eng::Ref<eng::SceneObject>>& objects, bool active) {
    for (const auto& ref : objects)
        if (eng::SceneObject* o = ref.get()) o->set_active(active);
}

}  // namespace

void UnlockableSceneObjects::SetLock() {
    // The order matters for an object in both lists: it is turned off, then on. With the steps
    // swapped, locking would leave it hidden.
    SetAllActive(objectsActiveOnUnlock, false);
    SetAllActive(objectsActiveOnLock, true);
}

void UnlockableSceneObjects::SetUnlock() {
    SetAllActive(objectsActiveOnUnlock, true);
    SetAllActive(objectsActiveOnLock, false);
}

void VisualUnlockable::SetLock() { SetAllActive(visuals, false); }

void VisualUnlockable::SetUnlock() { SetAllActive(visuals, true); }

}  // namespace Tarnwick::Upgrades

namespace up = Tarnwick::Upgrades;

// The four events are separate: SetLock raises OnSetLock alone, so a call authored on OnLock does
// not run.
WK_COMPONENT(up::UnlockableEvents, "Tarnwick.Upgrades.UnlockableEvents") {
    f.field("OnSetUnlock", &up::UnlockableEvents::OnSetUnlock);
    f.field("OnSetLock", &up::UnlockableEvents::OnSetLock);
    f.field("OnUnlock", &up::UnlockableEvents::OnUnlock);
    f.field("OnLock", &up::UnlockableEvents::OnLock);
}
WK_COMPONENT(up::UnlockableSceneObjects, "Tarnwick.Upgrades.UnlockableSceneObjects") {
    f.field("objectsActiveOnUnlock", &up::UnlockableSceneObjects::objectsActiveOnUnlock);
    f.field("objectsActiveOnLock", &up::UnlockableSceneObjects::objectsActiveOnLock);
}
WK_COMPONENT(up::VisualUnlockable, "Tarnwick.Upgrades.VisualUnlockable") {
    f.field("visuals", &up::VisualUnlockable::visuals);
}

// Authored calls reach them by name.
WK_EXPOSE(up::UnlockableEvents, SetLock);
WK_EXPOSE(up::UnlockableEvents, SetUnlock);
WK_EXPOSE(up::UnlockableEvents, Lock);
WK_EXPOSE(up::UnlockableEvents, Unlock);
WK_EXPOSE(up::UnlockableSceneObjects, SetLock);
WK_EXPOSE(up::UnlockableSceneObjects, SetUnlock);
WK_EXPOSE(up::UnlockableSceneObjects, Lock);
WK_EXPOSE(up::UnlockableSceneObjects, Unlock);
WK_EXPOSE(up::VisualUnlockable, SetLock);
WK_EXPOSE(up::VisualUnlockable, SetUnlock);
WK_EXPOSE(up::VisualUnlockable, Lock);
WK_EXPOSE(up::VisualUnlockable, Unlock);
