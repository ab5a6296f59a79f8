#pragma once
/// The level and chapter counters of the level manager. The level counter knows the current
/// chapter's level list, the index of the current level in it and the number of levels passed in
/// all; the chapter counter knows the chapter list and hands each chapter's levels to the level
/// counter. Both keep their numbers in the preference store (level_keys.h) and survive scene loads.
///
/// Creation order on the level manager: the chapter counter first (it hands the current chapter's
/// levels over), then the level events and changers (listeners of `OnLoadLevel`), then the level
/// counter, which loads the first level unless a level scene opened on its own (`LevelSceneChecker`).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/event/event.h"
#include "levels/level_assets.h"

namespace Tarnwick::Levels {

class ICounter {
  public:
    virtual ~ICounter() = default;
    virtual void Load() = 0;
    virtual void Unload() = 0;
    virtual void Next() = 0;
};

class LevelCounter : public eng::Component, public ICounter {
  public:
    /// A level is to be shown.
    eng::Event<LevelBase*> OnLoadLevel;
    /// The current level is left.
    eng::Event<LevelBase*> OnUnloadLevel;
    /// The last level of the current list was passed.
    eng::Event<> OnLevelsFinish;
    int numberInChapter = 0;
    int number = 0;
    std::vector<eng::Ref<LevelBase>> levels;
    inline static eng::Ref<LevelCounter> instance;

    static LevelCounter* Instance() { return instance.get(); }
    static int Number() { return instance ? instance->number : 0; }
    static int NumberInChapter() { return instance ? instance->numberInChapter : 0; }
    int LevelNumber() const { return number; }
    int LevelNumberInChapter() const { return numberInChapter; }
    const std::vector<eng::Ref<LevelBase>>& Levels() const { return levels; }
    /// The current level; null when the list holds none at that index.
    LevelBase* ActualLevel() const;
    bool IsTutorialLevel() const { return number == 0; }

    void Load() override;
    /// Raises `OnLoadLevel(level)` without changing any number.
    void Load(LevelBase* level) { OnLoadLevel.raise(level); }
    void Unload() override;
    void Next() override;
    void Save() const;
    /// The current level again.
    void ResetLevel() { OnLoadLevel.raise(ActualLevel()); }
    void SetLevels(std::vector<eng::Ref<LevelBase>> list) { levels = std::move(list); }
    /// Writes 0 under both level keys (no flush; the live numbers stay).
    static void Clear();

    void on_create() override;
    void on_destroy() override;

  private:
    bool registered_ = false;
};

class ChapterCounter : public eng::Component, public ICounter {
  public:
    eng::Event<ChapterBase*> OnLoad;
    eng::Event<ChapterBase*> OnUnload;
    eng::Event<> OnChaptersFinish;
    std::vector<eng::Ref<ChapterBase>> chapters;
    int chapterNumberInList = 0;
    int number = 0;
    eng::Ref<LevelCounter> levelCounter;
    inline static eng::Ref<ChapterCounter> instance;

    static ChapterCounter* Instance() { return instance.get(); }
    static int Number() { return instance ? instance->number : 0; }
    static int NumberInList() { return instance ? instance->chapterNumberInList : 0; }
    int ChapterNumber() const { return number; }
    int ChapterNumberInList() const { return chapterNumberInList; }
    const std::vector<eng::Ref<ChapterBase>>& Chapters() const { return chapters; }
    ChapterBase* ActualChapter() const;

    void Load() override;
    void Unload() override;
    void Next() override;
    void Save() const;
    void SetChapters(std::vector<eng::Ref<ChapterBase>> list) { chapters = std::move(list); }
    static void Clear();

    void on_create() override;
    void on_start() override;
    void on_destroy() override;

  private:
    bool registered_ = false;
};

}  // namespace Tarnwick::Levels
