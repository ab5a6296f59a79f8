/*
 * Checks a level progress bar that makes its icons from a template: their states and spacing, the
 * fill amount, and the animation after a win. SetUp builds a bar with its fill and icon row
 * stretched to the same width. Each test calls Setup to place the bar at a step, and the animation
 * test then calls AnimateNextLevel and runs time forward, sampling the bar on its way.
 */
#include "levels/bar_controller.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/data/asset_database.h"
#include "engine/testing/harness.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"

namespace {

using namespace Tarnwick::ForgewellFramework::ProgressBar;

// A bar whose fill is 500 wide, icons made from a template with one look per state.
struct Bar : ::testing::Test {
    eng::testing::Harness h;
    eng::AssetDatabase db{h.world()};
    BarController* bar = nullptr;

    void SetUp() override {
        db.load_texts({{"icon.json", R"({"id": "icon", "template": {"name": "Icon", "components": [
            {"type": "Engine.UI.RectTransform", "fields": {"sizeDelta": [100, 40]}},
            {"type": "Tarnwick.ForgewellFramework.ProgressBar.BarIcon", "fields": {
              "normalIcon": {"$ref": "n"}, "currentIcon": {"$ref": "c"}, "completedIcon": {"$ref": "d"}}}],
            "children": [{"id": "n", "name": "N"}, {"id": "c", "name": "C"}, {"id": "d", "name": "D"}]}})"},
                       {"s.json", R"({"scene": "S", "objects": [{"name": "Canvas", "components": [
            {"type": "Engine.UI.Canvas"}, {"type": "Engine.UI.RectTransform"}], "children": [
            {"id": "bar", "name": "Bar", "components": [
              {"type": "Engine.UI.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [500, 40]}},
              {"type": "Tarnwick.ForgewellFramework.ProgressBar.BarController", "fields": {
                "horizontalLayout": {"$ref": "icons", "component": "Engine.UI.HorizontalLayoutGroup"},
                "fill": {"$ref": "fill", "component": "Engine.UI.Image"},
                "animationDuration": 0.5, "barIconTemplate": {"$asset": "icon"}}}],
             "children": [
              {"id": "fill", "name": "Fill", "components": [
                {"type": "Engine.UI.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                {"type": "Engine.UI.Image"}]},
              {"id": "icons", "name": "Icons", "components": [
                {"type": "Engine.UI.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                {"type": "Engine.UI.HorizontalLayoutGroup"}]}]}]}]})"}});
        db.build_scene("S");
        bar = h.world().find_first<BarController>();
    }
    std::vector<IconStatus> Statuses() const {
        std::vector<IconStatus> out;
        // Goes by levelsAmount and not by the length of the icon list, since after shrinking the
        // list still holds the hidden icons.
        for (int i = 0; i < bar->levelsAmount; ++i)
            out.push_back(bar->progressionIcons[static_cast<std::size_t>(i)]->status);
        return out;
    }
    float Fill() const { return bar->fill->fill_amount; }
};

using S = IconStatus;

TEST_F(Bar, FiveStepsSpreadOverTheFillAndShowTheCurrentStep) {
    bar->Setup(5, 2, 2);
    EXPECT_EQ(bar->progressionIcons.size(), 5u);
    // Five icons span four gaps, so their centres lie 500 / 4 = 125 apart; less the icon width of
    // 100, that leaves 25.
    EXPECT_FLOAT_EQ(bar->horizontalLayout->spacing, 25.0f);
    // Step index 2 of 0 to 4 puts the fill at 2 / 4.
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    EXPECT_EQ(Statuses(), (std::vector<S>{S::Completed, S::Completed, S::Current, S::Normal, S::Normal}));
    bar->Setup(3, 0, 0);  // shrinking hides the icons past the end
    EXPECT_FALSE(bar->progressionIcons[3]->scene_object().active_self());
    EXPECT_FALSE(bar->progressionIcons[4]->scene_object().active_self());
}

TEST_F(Bar, AWinGrowsTheFillToTheNextIconAndTheLastStepStartsOver) {
    bar->Setup(5, 2, 2);
    int finished = 0, completed = 0;
    // Both counters run on through the two AnimateNextLevel calls below, so the later expectations
    // are totals.
    bar->OnFinishBarAnimation.add([&] { ++finished; });
    bar->OnBarCompleted.add([&] { ++completed; });
    bar->AnimateNextLevel(2, 2);
    h.run_seconds(0.3);
    EXPECT_EQ(bar->progressionIcons[2]->status, S::Completed);
    h.run_seconds(0.3);
    // After 0.6 s in all, more than the animationDuration of 0.5, the fill is still on its way:
    // the whole sequence outlasts that one duration. It ends at 3 / 4 = 0.75.
    EXPECT_GT(Fill(), 0.5f);
    EXPECT_LT(Fill(), 0.75f);
    h.run_seconds(0.6);
    EXPECT_FLOAT_EQ(Fill(), 0.75f);
    EXPECT_EQ(bar->progressionIcons[3]->status, S::Current);
    EXPECT_EQ(finished, 1);
    // Index 4 is the last of five steps. Completion, the finish event and the return to step 0
    // with an empty fill all happen within the call, as no time is run before the checks.
    bar->AnimateNextLevel(4, 4);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(Statuses()[0], S::Current);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
}

}  // namespace
