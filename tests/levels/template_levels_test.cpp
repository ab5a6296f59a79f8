/*
 * Plays a tiny authored game from its boot scene through the level events and checks what ends up
 * in the world. Starting, winning and moving on are raised as static events in that order; the
 * level manager answers by bringing in the next level's props and the progress bar by updating its
 * icons. Both ways of changing level are covered, with and without a scene reload. A last test
 * feeds the loader a field that data may not set.
 */
#include "levels/template_levels.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/data/data_error.h"
#include "engine/platform/prefs.h"
#include "engine/testing/harness.h"
#include "engine/ui/image.h"
#include "levels/bar_controller.h"
#include "levels/level_counter.h"
#include "levels/level_events.h"

namespace {

using namespace Tarnwick::Levels;
using Tarnwick::ForgewellFramework::ProgressBar::BarController;
using Tarnwick::ForgewellFramework::ProgressBar::IconStatus;

// Two chapters of the same two template levels; level n brings the props "Pn". The level manager
// and a bar driven by the level events sit in the scene "Boot".
const char* kAssets[] = {
    R"({"id": "p1", "template": {"name": "P1"}})",
    R"({"id": "p2", "template": {"name": "P2"}})",
    R"({"id": "l1", "type": "Tarnwick.Levels.Mono.TemplateLevel", "name": "L1", "fields": {"levelTemplates": [{"$asset": "p1"}]}})",
    R"({"id": "l2", "type": "Tarnwick.Levels.Mono.TemplateLevel", "name": "L2", "fields": {"levelTemplates": [{"$asset": "p2"}]}})",
    R"({"id": "c1", "type": "Tarnwick.Levels.Chapter", "name": "C1", "fields": {"levels": [{"$asset": "l1"}, {"$asset": "l2"}]}})",
    R"({"id": "c2", "type": "Tarnwick.Levels.Chapter", "name": "C2", "fields": {"levels": [{"$asset": "l1"}, {"$asset": "l2"}]}})",
    R"({"id": "icon", "template": {"name": "Icon", "components": [
      {"type": "Engine.UI.RectTransform", "fields": {"sizeDelta": [100, 40]}},
      {"type": "Tarnwick.ForgewellFramework.ProgressBar.BarIcon"}]}})"};

// The flag is spliced in as a bare JSON true or false. The bar finds its fill image and its icon
// row through the ids given to its own children further down.
std::string Boot(bool reload) {
    return R"({"scene": "Boot", "objects": [
  {"name": "Manager", "components": [
    {"type": "Tarnwick.Levels.ChapterCounter", "fields": {"chapters": [{"$asset": "c1"}, {"$asset": "c2"}]}},
    {"type": "Tarnwick.Levels.LevelEvents"},
    {"type": "Tarnwick.Levels.Mono.LevelTemplateChanger", "fields": {"reloadActualScene": )" +
           std::string(reload ? "true" : "false") + R"(}},
    {"type": "Tarnwick.Levels.LevelCounter"}]},
  {"name": "Canvas", "components": [{"type": "Engine.UI.Canvas"}, {"type": "Engine.UI.RectTransform"}], "children": [
    {"name": "Bar", "components": [
      {"type": "Engine.UI.RectTransform", "fields": {"sizeDelta": [300, 40]}},
      {"type": "Tarnwick.ForgewellFramework.ProgressBar.BarController", "fields": {
        "horizontalLayout": {"$ref": "icons", "component": "Engine.UI.HorizontalLayoutGroup"},
        "fill": {"$ref": "fill", "component": "Engine.UI.Image"}, "barIconTemplate": {"$asset": "icon"}}},
      {"type": "Tarnwick.ForgewellFramework.ProgressBar.BarLevelEvents"}],
     "children": [
      {"id": "fill", "name": "Fill", "components": [{"type": "Engine.UI.RectTransform"}, {"type": "Engine.UI.Image"}]},
      {"id": "icons", "name": "Icons", "components": [{"type": "Engine.UI.RectTransform"}, {"type": "Engine.UI.HorizontalLayoutGroup"}]}]}]}]})";
}

// A plain struct rather than a fixture, so that one test can make several games in a loop. The
// database is built on the harness's world, so the harness has to be declared first.
struct Game {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};

    void Start(bool reload) {
        // Preferences are reached through free functions and not through the world, so a new Game
        // alone would not empty them. Both rounds of the reload test count on starting at the
        // first level.
        eng::prefs::delete_all();
        // The boot scene comes first although it refers to assets in the files after it, a0.json
        // to a6.json; they are all handed over in one call.
        std::vector<std::pair<std::string, std::string>> files{{"boot.json", Boot(reload)}};
        int i = 0;
        for (const char* a : kAssets)
            files.emplace_back("a" + std::to_string(i++) + ".json", a);
        db.load_texts(files);
        // Installed before play starts, since a reload has to build the scene again from this
        // database.
        db.install_scene_loader();
        db.build_scene("Boot");
        h.step(3);
    }
    int Count(const std::string& name) {
        int n = 0;
        // The world's list can hold null entries, so each one is tested before its name is read.
        for (eng::SceneObject* o : h.world().objects())
            if (o && o->name() == name) ++n;
        return n;
    }
    // Looked up afresh on each call: a reload replaces the bar, and a reference kept from before
    // it would point at the old one.
    BarController& Bar() { return *h.world().find_first<BarController>(); }
};

TEST(TemplateLevels, EachLevelShowsItsTemplatesOnceWithOrWithoutAReload) {
    for (bool reload : {true, false}) {
        SCOPED_TRACE(reload ? "reload" : "no reload");
        Game t;  // a fresh world each round
        t.Start(reload);
        // An exact count, so that props brought in twice fail as well as props that are missing.
        EXPECT_EQ(t.Count("P1(Clone)"), 1);
        LevelEvents::StartLevel();
        LevelEvents::WinLevel();
        LevelEvents::NextLevel();
        t.h.step(3);
        EXPECT_EQ(t.Count("P2(Clone)"), 1);
        // A reload clears the level left; without one its props stay, as authored.
        EXPECT_EQ(t.Count("P1(Clone)"), reload ? 0 : 1);
        // Levels are numbered from zero, so the second one is 1.
        EXPECT_EQ(LevelCounter::Number(), 1);
    }
}

TEST(TemplateLevels, TheBarHasAStepPerChapterAndFollowsTheLevelInItsChapter) {
    Game g;
    g.Start(true);
    auto Bar = [&]() -> BarController& { return g.Bar(); };
    // Two is the length of the current chapter; both chapters together hold four levels.
    ASSERT_EQ(Bar().levelsAmount, 2);
    EXPECT_EQ(Bar().progressionIcons[0]->status, IconStatus::Current);
    LevelEvents::StartLevel();
    LevelEvents::WinLevel();
    // Gives the bar time to react to the win. The next icon becomes current already here, before
    // NextLevel is raised.
    g.h.run_seconds(1);
    EXPECT_EQ(Bar().progressionIcons[0]->status, IconStatus::Completed);
    EXPECT_EQ(Bar().progressionIcons[1]->status, IconStatus::Current);
    LevelEvents::NextLevel();  // reloads the scene: a new bar set up on the second level
    g.h.step(3);
    EXPECT_EQ(Bar().progressionIcons[0]->status, IconStatus::Completed);
    EXPECT_EQ(Bar().progressionIcons[1]->status, IconStatus::Current);
    // The second of two levels is the last step of the bar, so the fill is complete.
    EXPECT_FLOAT_EQ(Bar().fill->fill_amount, 1.0f);
}

TEST(ReadOnlyFields, ADataFileSettingOneIsRefusedWithTheFieldAndItsPlace) {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    const char* scene = R"({"scene": "S", "objects": [{"name": "Bar", "components": [
      {"type": "Tarnwick.ForgewellFramework.ProgressBar.BarController", "fields": {"levelsAmount": 4}}]}]})";
    try {
        // Loading and building both sit inside the try, so the refusal may come from either step.
        db.load_texts({{"s.json", scene}});
        db.build_scene("S");
        // Reached if nothing was thrown; without it the test would pass when the field is
        // accepted.
        ADD_FAILURE() << "accepted";
    } catch (const eng::DataError& e) {
        EXPECT_EQ(e.file(), "s.json");
        EXPECT_NE(e.path().find("levelsAmount"), std::string::npos) << e.path();
        EXPECT_NE(e.problem().find("read-only"), std::string::npos) << e.problem();
    }
}

}  // namespace
