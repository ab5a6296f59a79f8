#pragma once
/// Places the templates that a list of template attributes name for their upgrades' levels, and
/// places them again (after destroying the earlier ones, or reloading the scene) whenever
/// `levelUpgrade`'s level is written.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/routine/routine.h"

namespace Tarnwick::Upgrades {

class Upgrade;
class TemplateAttribute;
class Vector3Attribute;

class TemplateChanger : public eng::Component {
  public:
    bool reloadCurrentScene = false;
    bool destroyCurrentLevelObjects = false;
    eng::Ref<Upgrade> levelUpgrade;
    std::vector<eng::Ref<TemplateAttribute>> templateAttributes;
    bool instantiateTemplatesAsChildOfThisObject = true;
    bool useAttributeForOffsetSpawn = false;
    eng::Ref<Vector3Attribute> attributeForOffsetSpawn;
    std::vector<eng::Ref<eng::SceneObject>> actualObjects;

    Upgrade* LevelUpgrade() const { return levelUpgrade.get(); }
    bool ReloadActualScene() const { return reloadCurrentScene; }
    bool DestroyActualLevelObjects() const { return destroyCurrentLevelObjects; }
    const std::vector<eng::Ref<eng::SceneObject>>& ActualObjects() const { return actualObjects; }

    /// Waits one frame, then places the level's templates.
    virtual eng::Routine InstantiateTemplates();
    virtual void InstantiateLevelTemplate();
    virtual void DestroyLevelObjects();
    void LoadLevel();
    void LoadLevel(int oldValue, int newValue);
    /// Loads the active scene again, by its name.
    static void CallReloadActualScene();

    void on_create() override;
    void on_destroy() override;

  private:
    eng::Ref<Upgrade> subscribed_;
};

}  // namespace Tarnwick::Upgrades
