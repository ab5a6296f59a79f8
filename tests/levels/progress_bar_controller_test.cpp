/*
 * Checks a progress bar that recolours icons already placed in the scene. SetUp generates five
 * icons with Icon, puts them under the bar and lists references to them in the same order, so
 * At(i) is the icon of step i. The tests call Setup or AnimateNextLevel and read back states,
 * colours, labels and visibility.
 */
#include "levels/progress_bar_controller.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/testing/harness.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"

namespace {

using namespace Tarnwick::ForgewellFramework::ProgressBar;
using Status = ProgressionIcon::IconStatus;

// The index is part of every id, so references stay distinct within the scene: icon 2 consists of
// i2, img2 and lbl2.
std::string Icon(int i) {
    const std::string n = std::to_string(i);
    return R"({"id": "i)" + n + R"(", "name": "I)" + n +
           R"(", "components": [{"type": "Engine.UI.RectTransform"},
      {"type": "Tarnwick.ForgewellFramework.ProgressBar.ProgressionIcon", "fields": {
        "icon": {"$ref": "img)" +
           n + R"(", "component": "Engine.UI.Image"},
        "labelNumber": {"$ref": "lbl)" +
           n + R"(", "component": "Engine.UI.TextLabel"},
        "normalIconColor": [0.5, 0.5, 0.5, 1], "currentIconColor": [1, 1, 0, 1], "completedColor": [0, 1, 0, 1]}}],
      "children": [{"id": "img)" +
           n +
           R"(", "name": "Img", "components": [{"type": "Engine.UI.RectTransform"}, {"type": "Engine.UI.Image"}]},
                   {"id": "lbl)" +
           n +
           R"(", "name": "Lbl", "components": [{"type": "Engine.UI.RectTransform"}, {"type": "Engine.UI.TextLabel"}]}]})";
}

// A bar of five authored icons, labels on.
struct RecolouredBar : ::testing::Test {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    ProgressBarController* bar = nullptr;
    void SetUp() override {
        std::string icons, refs;
        for (int i = 0; i < 5; ++i) {
            // The comma goes before every entry but the first, which keeps both joined lists valid
            // JSON.
            icons += (i ? "," : "") + Icon(i);
            refs += std::string(i ? "," : "") + R"({"$ref": "i)" + std::to_string(i) +
                    R"(", "component": "Tarnwick.ForgewellFramework.ProgressBar.ProgressionIcon"})";
        }
        db.load_texts({{"s.json", R"({"scene": "S", "objects": [{"name": "Canvas", "components": [
          {"type": "Engine.UI.Canvas"}, {"type": "Engine.UI.RectTransform"}], "children": [
          {"name": "Bar", "components": [{"type": "Engine.UI.RectTransform"},
            {"type": "Tarnwick.ForgewellFramework.ProgressBar.ProgressBarController", "fields": {
              "showIconsLabel": true, "defaultIcon": "ring", "progressionIcons": [)" +
                                      refs + R"(]}}], "children": [)" + icons + "]}]}]}"}});
        db.build_scene("S");
        bar = h.world().find_first<ProgressBarController>();
    }
    // There is no range check; valid indices are 0 to 4, and hidden icons count too because they
    // stay in the list.
    ProgressionIcon& At(int i) { return *bar->progressionIcons[static_cast<std::size_t>(i)]; }
};

TEST_F(RecolouredBar, StepsAreRecolouredAndLabelsCountFromTheChaptersFirstLevelFromZero) {
    bar->Setup(5, 2, 12);
    EXPECT_EQ(At(0).status, Status::Completed);
    EXPECT_EQ(At(2).status, Status::Current);
    EXPECT_EQ(At(4).status, Status::Normal);
    // These are completedColor and currentIconColor from the icon's own fields, while the sprite
    // below comes from the bar's defaultIcon.
    EXPECT_EQ(At(0).icon->colour, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(At(2).icon->colour, glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(At(0).icon->sprite, "ring");
    // The current level is 12 at step 2, so the chapter's first level is 12 - 2 = 10, shown
    // without adding one.
    EXPECT_EQ(At(0).labelNumber->text, "10");  // BarController would show 11
}

TEST_F(RecolouredBar, FewerStepsThanIconsHideTheRestAndAWinAtTheLastStepStartsOver) {
    bar->Setup(3, 2, 2);
    // Three steps use icons 0 to 2, and the two left over are deactivated.
    EXPECT_FALSE(At(3).scene_object().active_self());
    EXPECT_FALSE(At(4).scene_object().active_self());
    int completed = 0, finished = 0;
    bar->OnBarCompleted.add([&] { ++completed; });
    bar->OnFinishBarAnimation.add([&] { ++finished; });
    // Index 2 is the last of three steps, so this win completes the bar and does not move on to a
    // further icon.
    bar->AnimateNextLevel(2, 2);
    h.step(2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(At(0).status, Status::Current);
    // Level 2 was just won, so the new first step stands for level 2 + 1 = 3.
    EXPECT_EQ(At(0).labelNumber->text, "3");  // the next chapter's first level
}

}  // namespace
