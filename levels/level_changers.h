#pragma once
/// Level changers show a level when the level counter loads one; `LevelSceneChecker` makes sure a
/// level manager exists when a level scene is opened on its own; `HackLevels` gives keyboard
/// shortcuts for the level steps (V start, B win, N lose, M next).
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class SceneObject;
}

namespace Tarnwick::Levels {

class LevelBase;
class LevelCounter;

/// Base of the changers: subscribed to the level counter on the same object.
class LevelChanger : public eng::Component {
  public:
    eng::Ref<LevelCounter> levelCounter;

    virtual void LoadLevel(LevelBase* level);

    void on_create() override;
    void on_destroy() override;
};

namespace Multi {

/// Shows `LevelScene` levels by loading their scene (the level manager survives the load).
class LevelSceneChanger : public LevelChanger {
  public:
    void LoadLevel(LevelBase* level) override;
};

}  // namespace Multi
using Multi::LevelSceneChanger;

/// Placed in level scenes: creates the level manager from its template when none exists, and
/// registers itself so that the new level counter takes the open scene as the current level.
class LevelSceneChecker : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> levelManager;
    inline static eng::Ref<LevelSceneChecker> instance;

    static LevelSceneChecker* Instance();

    void on_create() override;
};

namespace Utils {

class HackLevels : public eng::Component {
  public:
    void on_frame() override;
};

}  // namespace Utils

struct SceneManagerUtils {
    /// Loads the active scene again by its name.
    static void Reload();
};

}  // namespace Tarnwick::Levels
