/*
 * Advances through levels and chapters and keeps the position across runs. Each counter restores
 * its two numbers from the preferences, announces what is loaded and left through events, and
 * saves on every step and on destruction. The two meet at the end of a level list: the level
 * counter raises OnLevelsFinish, the chapter counter answers by swapping in the next chapter's
 * list, and the level counter then loads from index 0.
 */
#include "levels/level_counter.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/platform/prefs.h"
#include "engine/platform/static_registry.h"
#include "levels/level_changers.h"
#include "levels/level_keys.h"

namespace Tarnwick::Levels {
namespace {

/// Registers `self` unless a registered counter still lives; a later copy destroys its object.
template <class T>
bool Register(T& self, eng::Ref<T>& registered) {
    // A function-local static in a template exists once per T, so each counter type registers its
    // own reset a single time, however many copies are created.
    static const bool resetRegistered =
        (eng::static_registry::add([&registered] { registered.reset(); }), true);
    (void)resetRegistered;
    if (registered) {
        eng::World::current().destroy(self.scene_object());
        return false;
    }
    registered = &self;
    eng::World::current().keep_across_loads(self.scene_object());
    return true;
}

// Pulls a stored index back into a list that has become shorter: index 5 with size 3 gives 2, and
// an empty list gives 0. Negative values pass through; ActualLevel and ActualChapter answer those
// with null.
int Clamped(int index, std::size_t size) {
    if (index >= static_cast<int>(size)) return std::max(static_cast<int>(size) - 1, 0);
    return index;
}

}  // namespace

LevelBase* LevelCounter::ActualLevel() const {
    if (numberInChapter < 0 || numberInChapter >= static_cast<int>(levels.size())) return nullptr;
    return levels[static_cast<std::size_t>(numberInChapter)].get();
}

void LevelCounter::on_create() {
    registered_ = Register(*this, instance);
    if (!registered_) return;
    numberInChapter = eng::prefs::get_int(LevelKeys::LevelNumberInChapterKey, 0);
    number = eng::prefs::get_int(LevelKeys::LevelNumberKey, 0);
    numberInChapter = Clamped(numberInChapter, levels.size());
    if (!LevelSceneChecker::Instance()) Load();
}

void LevelCounter::on_destroy() {
    // A rejected copy never read the preferences, so saving from it would overwrite the stored
    // progress with its zeros.
    if (registered_) Save();
}

void LevelCounter::Load() {
    OnLoadLevel.raise(ActualLevel());
}

void LevelCounter::Unload() {
    OnUnloadLevel.raise(ActualLevel());
}

// With 3 levels, numberInChapter 2 and number 7, the step gives 3 and 8, raises OnLevelsFinish and
// wraps to 0, while number stays 8. Unload comes first so that listeners receive the level being
// left. The wrap and Load follow the event because its listeners may have replaced the list; if
// none did, the same list starts again.
void LevelCounter::Next() {
    Unload();
    ++numberInChapter;
    ++number;
    if (numberInChapter >= static_cast<int>(levels.size())) {
        OnLevelsFinish.raise();
        numberInChapter = 0;
    }
    Save();
    Load();
}

void LevelCounter::Save() const {
    eng::prefs::set_int(LevelKeys::LevelNumberInChapterKey, numberInChapter);
    eng::prefs::set_int(LevelKeys::LevelNumberKey, number);
    eng::prefs::flush();
}

void LevelCounter::Clear() {
    eng::prefs::set_int(LevelKeys::LevelNumberInChapterKey, 0);
    eng::prefs::set_int(LevelKeys::LevelNumberKey, 0);
}

ChapterBase* ChapterCounter::ActualChapter() const {
    if (chapterNumberInList < 0 || chapterNumberInList >= static_cast<int>(chapters.size())) return nullptr;
    return chapters[static_cast<std::size_t>(chapterNumberInList)].get();
}

void ChapterCounter::on_create() {
    registered_ = Register(*this, instance);
    if (!registered_) return;
    chapterNumberInList = eng::prefs::get_int(LevelKeys::ChapterNumberInListKey, 0);
    number = eng::prefs::get_int(LevelKeys::ChapterNumberKey, 0);
    // Has to be set before Load, which passes the chapter's levels to this counter.
    levelCounter = scene_object().get_component<LevelCounter>();
    chapterNumberInList = Clamped(chapterNumberInList, chapters.size());
    Load();
}

void ChapterCounter::on_start() {
    if (!registered_) return;
    if (LevelCounter* counter = levelCounter.get()) counter->OnLevelsFinish.add(this, &ChapterCounter::Next);
}

void ChapterCounter::on_destroy() {
    if (!registered_) return;
    if (LevelCounter* counter = levelCounter.get())
        counter->OnLevelsFinish.remove(this, &ChapterCounter::Next);
    Save();
}

// Listeners hear of a missing chapter as null, and the level counter then keeps the list it had.
// Unload mirrors the order: the chapter first, the event after it.
void ChapterCounter::Load() {
    ChapterBase* chapter = ActualChapter();
    OnLoad.raise(chapter);
    if (chapter == nullptr) return;
    chapter->Load();
    if (LevelCounter* counter = levelCounter.get()) counter->SetLevels(chapter->Levels());
}

void ChapterCounter::Unload() {
    ChapterBase* chapter = ActualChapter();
    if (chapter != nullptr) chapter->Unload();
    OnUnload.raise(chapter);
}

// Runs inside LevelCounter::Next through OnLevelsFinish. It only exchanges the list and loads no
// level; the level counter does that once the event returns.
void ChapterCounter::Next() {
    Unload();
    ++chapterNumberInList;
    ++number;
    if (chapterNumberInList >= static_cast<int>(chapters.size())) {
        OnChaptersFinish.raise();
        chapterNumberInList = 0;
    }
    Save();
    Load();
}

void ChapterCounter::Save() const {
    eng::prefs::set_int(LevelKeys::ChapterNumberInListKey, chapterNumberInList);
    eng::prefs::set_int(LevelKeys::ChapterNumberKey, number);
    eng::prefs::flush();
}

void ChapterCounter::Clear() {
    eng::prefs::set_int(LevelKeys::ChapterNumberInListKey, 0);
    eng::prefs::set_int(LevelKeys::ChapterNumberKey, 0);
}

}  // namespace Tarnwick::Levels

using namespace Tarnwick::Levels;

// The chapter counter hands its chapter's levels over before the level counter loads one.
WK_COMPONENT_ORDERED(ChapterCounter, "Tarnwick.Levels.ChapterCounter", -30) {
    f.field("chapters", &ChapterCounter::chapters);
}
WK_COMPONENT_ORDERED(LevelCounter, "Tarnwick.Levels.LevelCounter", -10) {
    f.field("levels", &LevelCounter::levels);
}
