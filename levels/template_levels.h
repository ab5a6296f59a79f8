#pragma once
/// Levels shown by instantiating templates in the open scene: every level of a chapter shares one
/// scene and brings its own objects.
#include <vector>

#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "levels/level_assets.h"
#include "levels/level_changers.h"

namespace eng {
class SceneObject;
}

namespace Tarnwick::Levels {

/// A level made of templates, instantiated in list order at their own stored poses.
class TemplateLevel : public LevelBase {
  public:
    std::vector<eng::Ref<eng::SceneObject>> levelTemplates;
};

/// Shows `TemplateLevel` levels: reloads the open scene (when `reloadActualScene`) and, one frame
/// later, instantiates the level's templates. The first level is shown on the changer's first frame.
class LevelTemplateChanger : public LevelChanger {
  public:
    bool reloadActualScene = true;

    void LoadLevel(LevelBase* level) override;
    virtual void InstantiateLevelTemplate(LevelBase* level);
    eng::Routine InstantiateTemplates(eng::Ref<LevelBase> level);

    void on_start() override;

  private:
    bool loadRequested_ = false;  // a load came before the first frame: it shows the level itself
};

}  // namespace Tarnwick::Levels
