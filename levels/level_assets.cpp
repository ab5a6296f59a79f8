/*
 * Registers the level and chapter asset types and their data fields, with derived types building
 * on the fields of their base.
 */
#include "levels/level_assets.h"

#include "engine/data/fields.h"

using namespace Tarnwick::Levels;

WK_ASSET(LevelDesign, "Tarnwick.Levels.LevelDesign") {}
WK_ASSET(LevelBase, "Tarnwick.Levels.LevelBase") {
    f.field("isBonusLevel", &LevelBase::isBonusLevel);
    f.field("levelName", &LevelBase::levelName);
    f.field("design", &LevelBase::design);
}
WK_ASSET(LevelScene, "Tarnwick.Levels.Multi.LevelScene") {
    // Brings in the LevelBase fields, so a scene level also carries its bonus flag, name and
    // design.
    f.base<LevelBase>();
    f.field("sceneName", &LevelScene::sceneName);
}
WK_ASSET(ChapterBase, "Tarnwick.Levels.ChapterBase") {
    f.field("levels", &ChapterBase::levels);
}
WK_ASSET(Chapter, "Tarnwick.Levels.Chapter") {
    f.base<ChapterBase>();
    f.field("chapterName", &Chapter::chapterName);
}
