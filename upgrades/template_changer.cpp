/*
 * Spawns copies of template objects, and spawns them again when the watched upgrade reports a
 * level write. Creation and level writes both end in the same routine, which lets one frame pass
 * before placing anything. The copies are recorded in actualObjects, which the cleanup step walks
 * to destroy them. The level numbers sent with the event are ignored, since each template
 * attribute looks up its own current value.
 */
#include "upgrades/template_changer.h"

#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/data/instantiate.h"
#include "upgrades/attribute_types.h"
#include "upgrades/upgrade.h"

namespace Tarnwick::Upgrades {

void TemplateChanger::on_create() {
    start_routine(InstantiateTemplates());
    if (levelUpgrade) {
        levelUpgrade->OnUpdateLevel.add(
            this, static_cast<void (TemplateChanger::*)(int, int)>(&TemplateChanger::LoadLevel));
        // Kept apart from levelUpgrade so that on_destroy unsubscribes from the upgrade that was
        // really subscribed to, even if levelUpgrade is reassigned in between.
        subscribed_ = levelUpgrade;
    }
}

void TemplateChanger::on_destroy() {
    if (subscribed_)
        subscribed_->OnUpdateLevel.remove(
            this, static_cast<void (TemplateChanger::*)(int, int)>(&TemplateChanger::LoadLevel));
}

eng::Routine TemplateChanger::InstantiateTemplates() {
    co_await eng::next_frame();
    InstantiateLevelTemplate();
}

void TemplateChanger::InstantiateLevelTemplate() {
    for (const auto& attribute : templateAttributes) {
        if (!attribute) continue;
        eng::Ref<eng::SceneObject> original = attribute->Value();
        if (!original) continue;
        eng::SceneObject& copy =
            eng::instantiate(*original, instantiateTemplatesAsChildOfThisObject ? &transform() : nullptr);
        // Every copy gets the same offset, which replaces the local position it came with.
        if (useAttributeForOffsetSpawn && attributeForOffsetSpawn)
            copy.transform().set_local_position(attributeForOffsetSpawn->Value());
        actualObjects.emplace_back(&copy);
    }
}

void TemplateChanger::DestroyLevelObjects() {
    for (const auto& o : actualObjects)
        if (o) eng::World::current().destroy(*o);
    // Emptied so that a later pass starts with only the copies placed after this one.
    actualObjects.clear();
}

void TemplateChanger::LoadLevel(int, int) {
    LoadLevel();
}

void TemplateChanger::LoadLevel() {
    // Reloading takes precedence over destroying. With neither flag set, the earlier copies stay
    // and the new ones are appended after them in actualObjects.
    if (reloadCurrentScene) {
        CallReloadActualScene();
        actualObjects.clear();
    } else if (destroyCurrentLevelObjects) {
        DestroyLevelObjects();
    }
    start_routine(InstantiateTemplates());
}

void TemplateChanger::CallReloadActualScene() {
    eng::World& world = eng::World::current();
    world.request_scene_load(eng::SceneRequest{world.active_scene().name});
}

}  // namespace Tarnwick::Upgrades

using Tarnwick::Upgrades::TemplateChanger;
WK_COMPONENT(TemplateChanger, "Tarnwick.Upgrades.TemplateChanger") {
    f.field("reloadCurrentScene", &TemplateChanger::reloadCurrentScene);
    f.field("destroyCurrentLevelObjects", &TemplateChanger::destroyCurrentLevelObjects);
    f.field("levelUpgrade", &TemplateChanger::levelUpgrade);
    f.field("templateAttributes", &TemplateChanger::templateAttributes);
    f.field("instantiateTemplatesAsChildOfThisObject",
            &TemplateChanger::instantiateTemplatesAsChildOfThisObject);
    f.field("useAttributeForOffsetSpawn", &TemplateChanger::useAttributeForOffsetSpawn);
    f.field("attributeForOffsetSpawn", &TemplateChanger::attributeForOffsetSpawn);
}
