/*
 * Checks level and chapter progression as a whole: the state changes, the order of events, the
 * numbers kept in preferences and the scene that ends up active. SetUp clears the preferences and
 * loads the assets and scene texts but builds nothing, so a test can still store progress or add
 * texts. Boot, or a test's own build, then brings up the manager, which picks up the stored
 * numbers. From there the static LevelEvents calls drive the flow, and a few steps let a requested
 * scene become active.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/platform/prefs.h"
#include "engine/testing/harness.h"
#include "levels/level_counter.h"
#include "levels/level_editor_events.h"
#include "levels/level_events.h"
#include "levels/random_chapters.h"

namespace {

using namespace Tarnwick::Levels;

// Two chapters of scene levels ("A1", "A2" | "B1") and a scene per level; the level manager in a
// "Boot" scene, as the game authors it.
const char* kAssets[] = {
    R"({"id": "a1", "type": "Tarnwick.Levels.Multi.LevelScene", "name": "A1", "fields": {"sceneName": "A1"}})",
    R"({"id": "a2", "type": "Tarnwick.Levels.Multi.LevelScene", "name": "A2", "fields": {"sceneName": "A2"}})",
    R"({"id": "b1", "type": "Tarnwick.Levels.Multi.LevelScene", "name": "B1", "fields": {"sceneName": "B1"}})",
    R"({"id": "plain", "type": "Tarnwick.Levels.LevelBase", "name": "Plain"})",
    R"({"id": "ca", "type": "Tarnwick.Levels.Chapter", "name": "ChapterA", "fields": {"levels": [{"$asset": "a1"}, {"$asset": "a2"}]}})",
    R"({"id": "p1", "type": "Tarnwick.Levels.Chapter", "name": "Pool1", "fields": {"levels": [{"$asset": "a1"}]}})",
    R"({"id": "p2", "type": "Tarnwick.Levels.Chapter", "name": "Pool2", "fields": {"levels": [{"$asset": "b1"}]}})",
    R"({"id": "shuffled", "type": "Tarnwick.Levels.RandomLevelsChapter", "name": "Shuffled", "fields": {"levels": [{"$asset": "a1"}, {"$asset": "a2"}, {"$asset": "b1"}, {"$asset": "p1l"}, {"$asset": "p2l"}]}})",
    R"({"id": "p1l", "type": "Tarnwick.Levels.LevelBase", "name": "P1L"})",
    R"({"id": "p2l", "type": "Tarnwick.Levels.LevelBase", "name": "P2L"})",
    R"({"id": "cb", "type": "Tarnwick.Levels.Chapter", "name": "ChapterB", "fields": {"levels": [{"$asset": "b1"}]}})"};

// `objects` is the inside of a JSON array, that is, comma-separated objects without brackets; left
// empty, it gives a scene with no objects.
std::string Scene(const std::string& name, const std::string& objects = "") {
    return R"({"scene": ")" + name + R"(", "objects": [)" + objects + "]}";
}

// Has to remain one complete JSON object, because it is used both as an entry in the Boot scene
// and as the body of a template.
const char* kManager = R"({"name": "LevelManager", "components": [
  {"type": "Tarnwick.Levels.LevelCounter"},
  {"type": "Tarnwick.Levels.Multi.LevelSceneChanger"},
  {"type": "Tarnwick.Levels.LevelEvents"},
  {"type": "Tarnwick.Levels.ChapterCounter", "fields": {"chapters": [{"$asset": "ca"}, {"$asset": "cb"}]}}]})";

struct LevelFlow : ::testing::Test {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    // Events from the counters and from LevelEvents go into one list, so a single comparison
    // checks their order relative to each other.
    std::vector<std::string> log;

    void SetUp() override {
        // Stored numbers decide which level comes up first, so progress left by an earlier test
        // would change the outcome. A test that wants saved progress writes it after this and
        // before Boot.
        eng::prefs::delete_all();
        std::vector<std::pair<std::string, std::string>> files;
        int i = 0;
        for (const char* asset : kAssets)
            files.emplace_back("asset" + std::to_string(i++) + ".json", asset);
        db.load_texts(files);
        db.load_texts({{"boot.json", Scene("Boot", kManager)},
                       {"a1.json", Scene("A1")},
                       {"a2.json", Scene("A2")},
                       {"b1.json", Scene("B1")}});
        db.install_scene_loader();
    }
    // Needs a manager that is already running, since it dereferences both instances; call it after
    // Boot. Events of the first load are therefore not in the log.
    void Listen() {
        LevelCounter* counter = LevelCounter::Instance();
        ChapterCounter* chapters = ChapterCounter::Instance();
        counter->OnUnloadLevel.add([this](LevelBase* l) { log.push_back("unload level " + l->name()); });
        counter->OnLoadLevel.add([this](LevelBase* l) { log.push_back("load level " + l->name()); });
        chapters->OnUnload.add([this](ChapterBase* c) { log.push_back("unload chapter " + c->name()); });
        chapters->OnLoad.add([this](ChapterBase* c) { log.push_back("load chapter " + c->name()); });
        LevelEvents::OnLoadLevel.add([this] { log.push_back("OnLoadLevel"); });
        LevelEvents::OnNextLevel.add([this] { log.push_back("OnNextLevel"); });
        LevelEvents::OnStateChanged.add([this](LevelState a, LevelState b) {
            // States are logged as their integer values, so the expected strings depend on the
            // order of the LevelState enumerators.
            log.push_back("state " + std::to_string(static_cast<int>(a)) + ">" +
                          std::to_string(static_cast<int>(b)));
        });
    }
    void Boot() {
        db.build_scene("Boot");
        h.step(2);
    }
    // Passes the current level and moves to the next. The order matters: a win before the start,
    // or a next before the win, is ignored.
    void WinAndNext() {
        LevelEvents::StartLevel();
        LevelEvents::WinLevel();
        LevelEvents::NextLevel();
        h.step(2);
    }
};

TEST_F(LevelFlow, AFreshStartLoadsTheFirstLevelsSceneAtTutorialLevelZero) {
    Boot();
    // The manager came with the Boot scene, yet it can still be reached once A1 is the active
    // scene.
    ASSERT_NE(LevelCounter::Instance(), nullptr);
    EXPECT_EQ(h.world().active_scene().name, "A1");
    EXPECT_TRUE(LevelCounter::Instance()->IsTutorialLevel());
    EXPECT_EQ(LevelCounter::Number(), 0);
    EXPECT_EQ(ChapterCounter::Number(), 0);
    EXPECT_EQ(LevelEvents::ActualState(), LevelState::LOADED);
}

TEST_F(LevelFlow, FinishingAChapterRaisesTheStepsInOrderAndStoresEveryNumber) {
    Boot();
    Listen();
    WinAndNext();  // A1 -> A2
    EXPECT_EQ(h.world().active_scene().name, "A2");
    log.clear();
    LevelEvents::StartLevel();
    LevelEvents::WinLevel();
    // Drops the entries of the start and the win, leaving just what NextLevel raises.
    log.clear();
    LevelEvents::NextLevel();  // A2 -> B1: the chapter ends
    // (This test's listener on the counter was added after the level events' own.)
    const std::vector<std::string> expected = {
        "unload level A2", "unload chapter ChapterA", "load chapter ChapterB", "OnLoadLevel",
        "state 2>0",       "load level B1",           "OnNextLevel",           "state 0>0"};
    // Compared before any step, so the whole sequence is raised inside NextLevel. The old level
    // and chapter are unloaded before the new ones load, and 2>0 is the change from won to loaded.
    EXPECT_EQ(log, expected);
    h.step(2);
    EXPECT_EQ(h.world().active_scene().name, "B1");
    // The level number counts across chapters (A1 is 0, A2 is 1, B1 is 2), while the number in the
    // chapter starts again at 0.
    EXPECT_EQ(eng::prefs::get_int("Tarnwick.Levels.LevelNumber", -1), 2);
    EXPECT_EQ(eng::prefs::get_int("Tarnwick.Levels.LevelNumberInChapter", -1), 0);
    EXPECT_EQ(eng::prefs::get_int("Tarnwick.Levels.ChapterNumber", -1), 1);
    EXPECT_EQ(eng::prefs::get_int("Tarnwick.Levels.ChapterNumberInList", -1), 1);
    EXPECT_EQ(LevelCounter::NumberInChapter(), 0);
}

TEST_F(LevelFlow, CallsOutOfTurnAreIgnoredAndWinAndLoseReplaceEachOther) {
    Boot();
    int wins = 0, loses = 0, starts = 0;
    LevelEvents::OnWinLevel.add([&] { ++wins; });
    LevelEvents::OnLoseLevel.add([&] { ++loses; });
    LevelEvents::OnStartLevel.add([&] { ++starts; });
    LevelEvents::WinLevel();   // not started
    LevelEvents::NextLevel();  // not won
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(LevelCounter::Number(), 0);
    LevelEvents::StartLevel();
    LevelEvents::StartLevel();
    EXPECT_EQ(starts, 1);
    LevelEvents::LoseLevel();
    // A win is accepted after a loss without a new start, and each raises its own event once.
    LevelEvents::WinLevel();
    EXPECT_EQ(loses, 1);
    EXPECT_EQ(wins, 1);
    EXPECT_TRUE(LevelEvents::IsWon());
    EXPECT_TRUE(LevelEvents::IsStarted());
    // A reset returns to the loaded state without advancing, even from a won level; the level
    // number moves on with NextLevel.
    LevelEvents::ResetLevel();
    EXPECT_EQ(LevelEvents::ActualState(), LevelState::LOADED);
    EXPECT_EQ(LevelCounter::Number(), 0);
}

TEST_F(LevelFlow, ARestartCarriesOnAndAStoredIndexPastTheListIsPulledBack) {
    eng::prefs::set_int("Tarnwick.Levels.LevelNumber", 7);
    eng::prefs::set_int("Tarnwick.Levels.LevelNumberInChapter", 5);
    eng::prefs::set_int("Tarnwick.Levels.ChapterNumberInList", 9);
    Boot();
    // The list holds two chapters, so the stored 9 is pulled back to the last index, 1.
    EXPECT_EQ(ChapterCounter::NumberInList(), 1);
    EXPECT_EQ(LevelCounter::NumberInChapter(), 0);  // chapter B has one level
    // The running total is not an index into a list, so the stored 7 is kept as it is.
    EXPECT_EQ(LevelCounter::Number(), 7);
    EXPECT_EQ(h.world().active_scene().name, "B1");
}

TEST_F(LevelFlow, ALevelSceneOpenedOnItsOwnGetsAManagerThatLoadsNothing) {
    // Wraps the manager as a template asset, which gives the checker in the scene something to
    // refer to by id.
    db.load_texts({{"manager.json", std::string(R"({"id": "manager", "template": )") + kManager + "}"},
                   {"a2own.json", Scene("A2Own", R"({"name": "Check", "components": [
                      {"type": "Tarnwick.Levels.LevelSceneChecker", "fields": {"levelManager": {"$asset": "manager"}}}]})")}});
    db.build_scene("A2Own");
    h.step(3);
    EXPECT_NE(LevelEvents::Instance(), nullptr);
    // Started from Boot with empty preferences, the same manager would have moved on to A1; here
    // the opened scene stays active.
    EXPECT_EQ(h.world().active_scene().name, "A2Own");
}

TEST_F(LevelFlow, ASceneChangerLogsALevelItCannotShow) {
    Boot();
    // `plain` is a bare LevelBase with no scene name, so there is nothing to switch to: the error
    // is logged and A1 stays.
    LevelEvents::LoadLevel(db.get<LevelBase>("plain"));
    h.step(2);
    EXPECT_TRUE(h.log().contains("Error: Plain", eng::log::Level::error));
    EXPECT_EQ(h.world().active_scene().name, "A1");
}

TEST_F(LevelFlow, PastTheAuthoredChaptersRandomChaptersAlternateAndARestartKeepsTheLastOne) {
    // This manager has no scene changer, so levels advance here without their scenes being loaded.
    db.load_texts({{"rboot.json", Scene("RBoot", R"({"name": "LevelManager", "components": [
      {"type": "Tarnwick.Levels.ChapterCounter", "fields": {"chapters": [{"$asset": "ca"}, {"$asset": "cb"}]}},
      {"type": "Tarnwick.Levels.RandomChapters", "fields": {"chapters": [{"$asset": "p1"}, {"$asset": "p2"}]}},
      {"type": "Tarnwick.Levels.LevelEvents"},
      {"type": "Tarnwick.Levels.LevelCounter"}]})")}});
    db.build_scene("RBoot");
    h.step();
    for (int i = 0; i < 3; ++i)
        WinAndNext();  // A1, A2, B1 passed: the pool takes over
    std::vector<std::string> names;
    // Each pool chapter has a single level, so every pass ends a chapter and forces a new draw.
    // With two in the pool and no immediate repeat, neighbouring names must differ.
    for (int i = 0; i < 4; ++i) {
        names.push_back(ChapterCounter::Instance()->ActualChapter()->name());
        WinAndNext();
    }
    for (std::size_t i = 1; i < names.size(); ++i)
        EXPECT_NE(names[i], names[i - 1]) << i;
    // A prefix test: rfind from position 0 returns 0 just when the name begins with "Pool".
    EXPECT_EQ(names[0].rfind("Pool", 0), 0u);
    const int last = eng::prefs::get_int("Tarnwick.Levels.LastRandomChapterIndex", -1);
    // Copied, like the stored index above, before the shutdown takes the world down. Index 0 in
    // the pool is Pool1 and index 1 is Pool2.
    const std::string current = ChapterCounter::Instance()->ActualChapter()->name();
    h.shutdown();
    EXPECT_EQ(current, last == 0 ? "Pool1" : "Pool2");
}

TEST_F(LevelFlow, ARandomLevelsChapterDrawsAPermutationOnceAndKeepsIt) {
    auto* chapter = db.get<RandomLevelsChapter>("shuffled");
    const auto first = chapter->Levels();
    ASSERT_EQ(first.size(), 5u);
    std::vector<std::string> names;
    for (const auto& l : first)
        names.push_back(l->name());
    // The drawn order is random, so the names are sorted and the check is that each level occurs
    // exactly once. `first` keeps the drawn order for the next comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A1", "A2", "B1", "P1L", "P2L"}));
    EXPECT_EQ(chapter->Levels(), first);
    chapter->regenerateOnUnload = true;
    chapter->Unload();
    // The key joins the asset's id and name with a space. With regenerateOnUnload set, nothing is
    // left under it after Unload.
    EXPECT_FALSE(eng::prefs::has_key("shuffled Shuffled"));
}

TEST_F(LevelFlow, TheAuthoredLoadEventFiresOnANextLevelOnlyNotOnTheFirstLoadOrAReset) {
    Boot();
    // Added after Boot, so its counters start once A1 has already loaded.
    auto& editor = h.world().create_object("Editor").add_component<Utils::LevelEditorEvents>();
    int loads = 0, starts = 0;
    editor.OnLoadLevel.add_listener([&] { ++loads; });
    editor.OnStartLevel.add_listener([&] { ++starts; });
    LevelEvents::ResetLevel();
    EXPECT_EQ(loads, 0);
    WinAndNext();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(starts, 1);
}

TEST(RandomChapters, TheLastIndexIsNeverDrawnAgainAndAPoolOfOneRepeats) {
    // The draw is random, so one pass would prove little; fifty draws from 0 to 2 must all avoid
    // 1.
    for (int i = 0; i < 50; ++i)
        EXPECT_NE(RandomChapters::GetRandomIndexWithoutLast(1, 3), 1);
    // With one entry, the last index is also the sole valid one, so it is returned again.
    EXPECT_EQ(RandomChapters::GetRandomIndexWithoutLast(0, 1), 0);
}

TEST(LevelPauser, WritingTheSameValueTwiceRaisesOnceAndListenersSeeTheOldValue) {
    eng::testing::Harness h;
    h.world().create_object("Pauser").add_component<LevelPauser>();
    std::vector<bool> seen;
    LevelPauser::OnPaused.add([&] { seen.push_back(LevelPauser::Paused()); });
    LevelPauser::SetPaused(true);
    LevelPauser::SetPaused(true);
    // The listener reads false while true is being set, so the event is raised before the value is
    // stored. The second write changes nothing and raises nothing.
    EXPECT_EQ(seen, std::vector<bool>{false});
    EXPECT_TRUE(LevelPauser::Paused());
}

}  // namespace
