/*
 * Makes two random choices and keeps both in the preference store: the order of the levels inside
 * one chapter, and which chapter of a pool the counter plays. A level order is drawn as distinct
 * indices, one key per position, and a chapter key marks it as drawn; later calls rebuild the list
 * from those keys. The chapter side listens for the counter's finish event, picks an index, stores
 * it and hands the counter a list of that one chapter. At creation the stored pick is loaded again
 * if randomizing has already begun.
 */
#include "levels/random_chapters.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/data/fields.h"
#include "engine/platform/prefs.h"
#include "engine/platform/random.h"
#include "levels/level_counter.h"
#include "levels/level_keys.h"

namespace Tarnwick::Levels {

std::string RandomLevelsChapter::ChapterKey() const {
    return asset_id() + " " + name();
}

// The plus sign is part of the text: item 3 of asset "ab" gives "ab levels + 3". With the format
// changed, a remembered order would read as index 0 at each position, because the chapter key
// would still be found.
std::string RandomLevelsChapter::GetItemKey(int item) const {
    return asset_id() + " levels + " + std::to_string(item);
}

void RandomLevelsChapter::ClearChapterPrefs() {
    eng::prefs::delete_key(ChapterKey());
}

std::vector<eng::Ref<LevelBase>> RandomLevelsChapter::GetLevels() {
    if (levels.empty()) return {};
    return eng::prefs::has_key(ChapterKey()) ? GetSave() : GenerateRandomLevelsList();
}

std::vector<eng::Ref<LevelBase>> RandomLevelsChapter::GenerateRandomLevelsList() {
    const int n = static_cast<int>(levels.size());
    std::vector<int> chosen;
    for (int i = 0; i < n; ++i) {
        int pick = eng::random::range_int(0, n);
        // Draws again until the index is new. This ends because at pass i only i of the n indices
        // are taken.
        while (std::find(chosen.begin(), chosen.end(), pick) != chosen.end())
            pick = eng::random::range_int(0, n);
        chosen.push_back(pick);
        eng::prefs::set_int(GetItemKey(i), pick);
        eng::prefs::flush();
    }
    std::vector<eng::Ref<LevelBase>> result;
    for (int k : chosen)
        result.push_back(levels[static_cast<std::size_t>(k)]);
    // The marker comes after the item keys, so a draw cut short leaves no marker and the next
    // `GetLevels` draws afresh.
    eng::prefs::set_int(ChapterKey(), 1);
    eng::prefs::flush();
    return result;
}

std::vector<eng::Ref<LevelBase>> RandomLevelsChapter::GetSave() {
    // Sized up front: a stored index outside `levels` leaves an empty reference at its position
    // instead of shifting the later ones.
    std::vector<eng::Ref<LevelBase>> result(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int k = eng::prefs::get_int(GetItemKey(static_cast<int>(i)), 0);
        if (k >= 0 && k < static_cast<int>(levels.size())) result[i] = levels[static_cast<std::size_t>(k)];
    }
    return result;
}

// Without a counter the size is 0, so a missing chapter number (0) already counts as randomizing.
// Once `Load` has put a single chapter in the list, any number from 1 up does.
bool RandomChapters::IsRandomizing() const {
    const ChapterCounter* counter = chapterCounter.get();
    const int size = counter ? static_cast<int>(counter->chapters.size()) : 0;
    return eng::prefs::get_int(LevelKeys::ChapterNumberKey, 0) >= size;
}

void RandomChapters::Load(int indexOfRandomChapters) {
    eng::prefs::set_int(LevelKeys::LastRandomChapterIndexKey, indexOfRandomChapters);
    eng::prefs::flush();
    if (ChapterCounter* counter = chapterCounter.get();
        counter != nullptr && indexOfRandomChapters >= 0 &&
        indexOfRandomChapters < static_cast<int>(chapters.size()))
        counter->SetChapters({chapters[static_cast<std::size_t>(indexOfRandomChapters)]});
}

int RandomChapters::GetRandomIndex() const {
    return eng::random::range_int(0, static_cast<int>(chapters.size()));
}

// Draws from one value fewer and steps over the last index, so no redraw is needed. With length 4
// and last 1, the draws 0, 1, 2 become 0, 2, 3.
int RandomChapters::GetRandomIndexWithoutLast(int lastIndex, int length) {
    if (length < 2) return lastIndex;
    const int r = eng::random::range_int(0, length - 1);
    return r >= lastIndex ? r + 1 : r;
}

// The first finish may draw any chapter, as none has been played from the pool yet; later ones
// exclude the current index. A pool of one keeps its index and loads the same chapter again.
void RandomChapters::ChaptersFinish() {
    if (!IsRandomizing()) {
        index = GetRandomIndex();
    } else if (chapters.size() >= 2) {
        index = GetRandomIndexWithoutLast(index, static_cast<int>(chapters.size()));
    }
    Load(index);
}

void RandomChapters::Clear() {
    eng::prefs::set_int(LevelKeys::LastRandomChapterIndexKey, 0);
}

void RandomChapters::on_create() {
    chapterCounter = scene_object().get_component<ChapterCounter>();
    if (ChapterCounter* counter = chapterCounter.get())
        counter->OnChaptersFinish.add(this, &RandomChapters::ChaptersFinish);
    if (IsRandomizing()) {
        const int drawn = GetRandomIndex();  // drawn whether or not an index is stored
        // The drawn index counts only if none is stored; `Load` then stores it, so the next start
        // finds the same chapter.
        index = eng::prefs::get_int(LevelKeys::LastRandomChapterIndexKey, drawn);
        Load(index);
    }
}

void RandomChapters::on_destroy() {
    if (ChapterCounter* counter = chapterCounter.get())
        counter->OnChaptersFinish.remove(this, &RandomChapters::ChaptersFinish);
}

}  // namespace Tarnwick::Levels

using namespace Tarnwick::Levels;
WK_ASSET(RandomLevelsChapter, "Tarnwick.Levels.RandomLevelsChapter") {
    f.base<ChapterBase>();
    f.field("regenerateOnUnload", &RandomLevelsChapter::regenerateOnUnload);
}
// Before the chapter counter, so the random chapter is in place when it loads.
WK_COMPONENT_ORDERED(RandomChapters, "Tarnwick.Levels.RandomChapters", -35) {
    f.field("chapters", &RandomChapters::chapters);
}
