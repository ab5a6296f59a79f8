#pragma once
/// The preference keys of the level framework. The counters write integers under these keys
/// directly in the preference store (not the save store) and flush after each write.
#include <string_view>

namespace Tarnwick::Levels {

struct LevelKeys {
    static constexpr std::string_view LevelNumberInChapterKey = "Tarnwick.Levels.LevelNumberInChapter";
    static constexpr std::string_view LevelNumberKey = "Tarnwick.Levels.LevelNumber";
    static constexpr std::string_view ChapterNumberInListKey = "Tarnwick.Levels.ChapterNumberInList";
    static constexpr std::string_view ChapterNumberKey = "Tarnwick.Levels.ChapterNumber";
    static constexpr std::string_view LastRandomChapterIndexKey = "Tarnwick.Levels.LastRandomChapterIndex";
};

}  // namespace Tarnwick::Levels
