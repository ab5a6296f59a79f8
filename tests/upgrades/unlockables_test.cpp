/*
 * Checks components that switch scene objects on and off when something is locked or unlocked. One
 * test builds a screen from JSON and clicks its tab buttons, so the calls travel through the
 * authored onClick entries to the Lock and Unlock methods. The other calls a visual unlockable
 * directly and watches the object it controls.
 */
#include "upgrades/unlockables.h"

#include <gtest/gtest.h>

#include "engine/data/asset_database.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"

namespace {

// A screen's two tabs switch their rows through authored calls, as the farm's station does.
const char* kScreen = R"({"scene": "Screen", "objects": [
  {"id": "rowsA", "name": "RowsA"},
  {"id": "rowsB", "name": "RowsB", "active": false},
  {"id": "both", "name": "Both"},
  {"id": "tabs", "name": "Tabs", "components": [{"type": "Tarnwick.Upgrades.UnlockableSceneObjects", "fields": {
     "objectsActiveOnUnlock": [{"$ref": "rowsA"}, {"$ref": "both"}],
     "objectsActiveOnLock": [{"$ref": "rowsB"}, {"$ref": "both"}]}}]},
  {"id": "tabA", "name": "TabA", "components": [{"type": "Engine.UI.Button", "fields": {
     "onClick": [{"target": {"$ref": "tabs"}, "method": "Unlock"}]}}]},
  {"id": "tabB", "name": "TabB", "components": [{"type": "Engine.UI.Button", "fields": {
     "onClick": [{"target": {"$ref": "tabs"}, "method": "Lock"}]}}]}]})";

// "Both" is in the two lists on purpose. Its final state shows which list is applied last: it ends
// shown after Lock and hidden after Unlock.
TEST(Unlockables, AuthoredClicksSwitchTheTwoSetsAndTheSecondStepWins) {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    db.load_texts({{"screen.json", kScreen}});
    db.build_scene("Screen");
    // Searches the whole object list, skipping empty slots, and reads the object's own flag. An
    // unknown name counts as inactive.
    auto active = [&](const char* name) {
        for (eng::SceneObject* o : h.world().objects())
            if (o && o->name() == name) return o->active_self();
        return false;
    };
    auto button = [&](const char* name) { return h.world().find_by_name(name)->get_component<eng::ui::Button>(); };

    // The screen starts with RowsA shown and RowsB hidden, so locking comes first to make a
    // visible change.
    button("TabB")->click();
    EXPECT_FALSE(active("RowsA"));
    EXPECT_TRUE(active("RowsB"));
    EXPECT_TRUE(active("Both"));  // shown last when locking

    button("TabA")->click();
    EXPECT_TRUE(active("RowsA"));
    EXPECT_FALSE(active("RowsB"));
    EXPECT_FALSE(active("Both"));  // hidden last when unlocking
}

TEST(Unlockables, AVisualUnlockableShowsItsVisualsOnlyWhileUnlocked) {
    eng::testing::Harness h;
    eng::SceneObject& look = h.world().create_object("Look");
    auto& visual = h.world().create_object("Owner").add_component<Tarnwick::Upgrades::VisualUnlockable>();
    visual.visuals.emplace_back(&look);
    // Hiding comes first; otherwise the last check could pass on an object that was simply left as
    // created.
    visual.Lock();
    EXPECT_FALSE(look.active_self());
    visual.SetUnlock();
    EXPECT_TRUE(look.active_self());
}

}  // namespace
