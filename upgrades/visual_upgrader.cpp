/*
 * Replaces the model under a holder child with a fresh copy of the template for the building's
 * current level. Setup caches the upgrade and the level's owner, and UpdateVisual reads only those
 * cached pointers, so Setup has to run first, as on_start and CycleVisualUpgrades both ensure.
 * Nothing here watches the level, so a change made elsewhere shows only after another UpdateVisual
 * call.
 */
#include "upgrades/visual_upgrader.h"

#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/data/instantiate.h"
#include "engine/event/method_registry.h"
#include "engine/platform/log.h"
#include "persistence/persistable.h"
#include "resources/i_visual_upgradeable.h"
#include "upgrades/instance_upgrade.h"

namespace Tarnwick::ForgewellFramework {

void VisualUpgrader::Setup() {
    auto* building = get_component<IVisualUpgradeable>();
    if (building == nullptr) {
        eng::log::error("No component with IVisualUpgradeable in this game object!");
        visualUpgrade = nullptr;
        persistable = nullptr;
        return;
    }
    visualUpgrade = building->GetVisualUpgrade();
    // A building whose levels are kept by another object (a converter with a level owner) shows
    // the look of that level, not of a level of its own that nothing raises.
    persistable = building->GetVisualLevelOwner();
    if (persistable == nullptr) persistable = get_component<Utils::IPersistable>();
}

void VisualUpgrader::on_start() {
    Setup();
    UpdateVisual();
}

void VisualUpgrader::UpdateVisual() {
    // Null before Setup has run or when it found no building; the existing visual then stays
    // untouched.
    if (visualUpgrade == nullptr) return;
    eng::Transform* holder = nullptr;
    for (std::size_t i = 0; i < transform().child_count(); ++i)
        if (transform().child(i).scene_object().name() == holderName) holder = &transform().child(i);
    if (holder == nullptr)
        holder = &eng::World::current().create_object(holderName, &transform()).transform();
    // Runs backwards because detaching a child shortens the list, which would make a forward loop
    // skip entries.
    for (std::size_t i = holder->child_count(); i-- > 0;) {
        eng::SceneObject& old = holder->child(i).scene_object();
        old.transform().set_parent(nullptr);  // gone from the holder at once; destroyed at the frame's end
        eng::World::current().destroy(old);
    }
    const eng::Ref<eng::SceneObject> look =
        visualUpgrade->GetCurrentValue<eng::Ref<eng::SceneObject>>(persistable);
    // With no template for this level the holder stays empty, since the old look is already
    // detached.
    if (!look) return;
    eng::SceneObject& copy = eng::instantiate(*look, holder);
    copy.transform().set_local_position(glm::vec3(0));
}

void VisualUpgrader::CycleVisualUpgrades() {
    Setup();
    if (visualUpgrade == nullptr) return;
    const int max = visualUpgrade->MaxLevel();
    const int next = visualUpgrade->GetCurrentLevel(persistable) + 1;
    // With max 3, level 1 goes to 2 and level 2 to 0; the check avoids a modulo by zero.
    visualUpgrade->SetCurrentLevel(persistable, max > 0 ? next % max : next);
    UpdateVisual();
}

}  // namespace Tarnwick::ForgewellFramework

using Tarnwick::ForgewellFramework::VisualUpgrader;
WK_COMPONENT(VisualUpgrader, "Tarnwick.ForgewellFramework.VisualUpgrader") {}
WK_EXPOSE(VisualUpgrader, UpdateVisual);
WK_EXPOSE(VisualUpgrader, CycleVisualUpgrades);
