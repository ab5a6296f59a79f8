#pragma once
/// Level and chapter assets. A level is one playable unit; a chapter an ordered group of levels.
/// `LevelScene` levels are shown by loading a scene (see level_changers.h).
#include <string>
#include <vector>

#include "engine/core/data_asset.h"
#include "engine/core/object.h"

namespace Tarnwick::Levels {

/// A level's design: no fields of its own; levels refer to one.
class LevelDesign : public eng::DataAsset {};

/// One level.
class LevelBase : public eng::DataAsset {
  public:
    bool isBonusLevel = false;
    std::string levelName;
    eng::Ref<LevelDesign> design;

    bool IsBonusLevel() const { return isBonusLevel; }
    const std::string& LevelName() const { return levelName; }
    LevelDesign* Design() const { return design.get(); }
};

/// A level shown by loading the scene `sceneName`.
class LevelScene : public LevelBase {
  public:
    std::string sceneName;
};

/// An ordered group of levels.
class ChapterBase : public eng::DataAsset {
  public:
    std::vector<eng::Ref<LevelBase>> levels;

    /// The chapter's level list.
    virtual std::vector<eng::Ref<LevelBase>> Levels() { return levels; }
    /// Called when the chapter becomes current.
    virtual void Load() {}
    /// Called when the chapter stops being current.
    virtual void Unload() {}
};

/// A plain chapter.
class Chapter : public ChapterBase {
  public:
    std::string chapterName;
    const std::string& ChapterName() const { return chapterName; }
};

}  // namespace Tarnwick::Levels
