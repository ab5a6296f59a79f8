#pragma once
/// Keeping the game going once the authored chapters are used up: `RandomChapters` (on the level
/// manager, created before the chapter counter) replaces the chapter list by one chapter drawn from
/// a pool, never the same one twice in a row; `RandomLevelsChapter` plays its levels in an order
/// drawn once and remembered in the preference store.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "levels/level_assets.h"

namespace Tarnwick::Levels {

class ChapterCounter;

class RandomLevelsChapter : public ChapterBase {
  public:
    bool regenerateOnUnload = false;

    std::vector<eng::Ref<LevelBase>> Levels() override { return GetLevels(); }
    void Unload() override {
        if (regenerateOnUnload) ClearChapterPrefs();
    }
    /// Forgets the drawn order (the item keys stay and are overwritten by the next draw).
    void ClearChapterPrefs();
    std::vector<eng::Ref<LevelBase>> GetSave();
    std::vector<eng::Ref<LevelBase>> GenerateRandomLevelsList();
    std::string GetItemKey(int item) const;
    std::vector<eng::Ref<LevelBase>> GetLevels();

  private:
    /// "<identifier> <asset name>"; the identifier is the asset's id, the same in every run.
    std::string ChapterKey() const;
};

class RandomChapters : public eng::Component {
  public:
    std::vector<eng::Ref<ChapterBase>> chapters;
    int index = 0;
    eng::Ref<ChapterCounter> chapterCounter;

    const std::vector<eng::Ref<ChapterBase>>& Chapters() const { return chapters; }
    /// True once the stored chapter number reaches the length of the counter's chapter list.
    bool IsRandomizing() const;
    void Load(int indexOfRandomChapters);
    void ChaptersFinish();
    int GetRandomIndex() const;
    static int GetRandomIndexWithoutLast(int lastIndex, int length);
    void SetChapters(std::vector<eng::Ref<ChapterBase>> list) { chapters = std::move(list); }
    static void Clear();

    void on_create() override;
    void on_destroy() override;
};

}  // namespace Tarnwick::Levels
